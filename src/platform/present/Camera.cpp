// Screen/world conversions of the camera, and the main-camera lookup.
#include "platform/present/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/present/Screen.h"

namespace zv {

int Camera::pixelWidth() const { return Screen::Current().width(); }
int Camera::pixelHeight() const { return Screen::Current().height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::UnitsPerPixel(float depth) const {
  const float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * 0.5f * kDegToRad);
  return 2.0f * halfHeight / static_cast<float>(pixelHeight());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = transform();
  const float scale = UnitsPerPixel(screen.z);
  const Vec2 fromCentre{(screen.x - static_cast<float>(pixelWidth()) * 0.5f) * scale,
                        (screen.y - static_cast<float>(pixelHeight()) * 0.5f) * scale};
  const Vec2 offset = Rotate(fromCentre, t.rotation());
  const Vec3 eye = t.position();
  return {eye.x + offset.x, eye.y + offset.y, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  const Vec3 eye = t.position();
  const float depth = world.z - eye.z;
  const float scale = UnitsPerPixel(depth);
  const Vec2 offset = Rotate(Vec2{world.x - eye.x, world.y - eye.y}, -t.rotation());
  // A point in the camera's own plane has no perspective image; it maps to the centre.
  const float inv = scale != 0.0f ? 1.0f / scale : 0.0f;
  return {static_cast<float>(pixelWidth()) * 0.5f + offset.x * inv,
          static_cast<float>(pixelHeight()) * 0.5f + offset.y * inv, depth};
}

Camera* Camera::Main() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  Camera* found = nullptr;
  engine->ForEachObject([&](SceneObject& o) {
    if (found || !o.activeInHierarchy() || o.tag() != kMainTag) return;
    for (const auto& c : o.components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->shown()) {
        found = camera;
        return;
      }
  });
  return found;
}

}  // namespace zv
