// Font sizes as drawn, from the same layout arithmetic the window uses to draw them.
#include "platform/present/FontSize.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/present/Camera.h"
#include "platform/present/RectTransform.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"

namespace zv {

float DrawnFontPx(const Text& label) {
  const auto* rect = label.object().GetComponent<RectTransform>();
  Rect layout;
  RectTransform::ScreenMap map;
  float ppu = 1;
  if (!rect || !rect->Resolve(layout, map, ppu)) return 0;
  // The font size is a line height, so 40 at 1.5 pixels per unit and map scale 1 is a 60 pixel
  // line, about 51.5 pixels of em; the absolute value keeps a mirrored label's size positive.
  return static_cast<float>(label.fontSize) * ppu * std::fabs(map.scale.y) / kLineHeightPerEm;
}

float DrawnFontPx(const SpriteRenderer& sprite) {
  const Camera* camera = Camera::Main();
  if (!camera || sprite.label.empty()) return 0;
  const Transform& t = sprite.transform();
  const Vec3 at = t.position();
  const Vec3 a = camera->WorldToScreenPoint(at);
  // One world unit projected to pixels; its length is taken over both axes because a turned camera
  // spreads the step across x and y.
  const Vec3 b = camera->WorldToScreenPoint(at + Vec3{1, 0, 0});
  const float ppu = Vec2{b.x - a.x, b.y - a.y}.Magnitude();
  return sprite.labelSize * ppu * std::fabs(t.lossyScale().y) / kLineHeightPerEm;
}

}  // namespace zv
