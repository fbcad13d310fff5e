// Screen/world conversions of the camera, and the main-camera lookup.
#include "platform/present/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/Screen.h"

namespace zv {
namespace {
// The cameras shown now, in the order they were shown: asked every frame for the main one,
// which a walk over every object (hundreds with a full field) made dear.
class ShownCameras final : public EngineSystem {
 public:
  explicit ShownCameras(Engine&) {}
  std::vector<Ref<Camera>> cameras;
};

// The first shown camera tagged as the main one, in hierarchy order.
Camera* FirstInHierarchy(const Engine& engine) {
  Camera* found = nullptr;
  engine.ForEachObject([&](SceneObject& o) {
    if (found || !o.activeInHierarchy() || o.tag() != Camera::kMainTag) return;
    for (const auto& c : o.components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->shown()) {
        found = camera;
        return;
      }
  });
  return found;
}
}  // namespace

// Converts between screen pixels and world points by way of the world units one pixel covers at a
// given depth, and finds the main camera. Both conversions measure from the centre of pixelRect
// and turn by the object's rotation in opposite directions, so they undo each other, up to
// rounding, where that scale is not 0.
Rect Camera::pixelRect() const {
  const Screen& screen = Screen::Current();
  const auto w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::UnitsPerPixel(float depth) const {
  // Perspective at 60 degrees and depth 10 gives 10 * tan(30°), about 5.77; over 1000 pixels that
  // is about 0.0115 units each. The orthographic view ignores depth.
  const float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * 0.5f * kDegToRad);
  const float pixels = pixelRect().height;
  return pixels > 0 ? 2.0f * halfHeight / pixels : 0.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = transform();
  const float scale = UnitsPerPixel(screen.z);
  const Rect r = pixelRect();
  const Vec2 fromCentre{(screen.x - (r.x + r.width * 0.5f)) * scale,
                        (screen.y - (r.y + r.height * 0.5f)) * scale};
  const Vec2 offset = Rotate(fromCentre, t.rotation());
  const Vec3 eye = t.position();
  return {eye.x + offset.x, eye.y + offset.y, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 eye = t.position();
  const float depth = world.z - eye.z;
  // Behind a perspective camera depth and scale are negative, which mirrors the point about the
  // centre; the returned z is negative too.
  const float scale = UnitsPerPixel(depth);
  const Vec2 offset = Rotate(Vec2{world.x - eye.x, world.y - eye.y}, -t.rotation());
  // A point in the camera's own plane has no perspective image; it maps to the centre.
  const float inv = scale != 0.0f ? 1.0f / scale : 0.0f;
  const Rect r = pixelRect();
  return {r.x + r.width * 0.5f + offset.x * inv, r.y + r.height * 0.5f + offset.y * inv, depth};
}

Camera* Camera::Main() {
  Engine* engine = Engine::TryCurrent();
  const ShownCameras* shown = engine ? engine->FindSystem<ShownCameras>() : nullptr;
  if (!shown) return nullptr;
  Camera* only = nullptr;
  for (const Ref<Camera>& ref : shown->cameras) {
    Camera* camera = ref.get();
    if (!camera || !camera->shown() || camera->tag() != kMainTag) continue;
    // Two main cameras at once: which comes first depends on the hierarchy, not on the list.
    if (only) return FirstInHierarchy(*engine);
    only = camera;
  }
  return only;
}

void Camera::OnShow() { engine().System<ShownCameras>().cameras.push_back(this); }

void Camera::OnHide() {
  // Compared as handles: while an engine ends, another may be the current one to resolve them.
  if (ShownCameras* shown = engine().FindSystem<ShownCameras>())
    std::erase(shown->cameras, Ref<Camera>(this));
}

}  // namespace zv
