// Moves a scroll view's content to a normalized position.
#include "platform/present/ScrollRect.h"

#include <cmath>

#include "platform/engine/SceneObject.h"

namespace zv {

void ScrollRect::SetNormalized(int axis, float value) {
  value = std::isnan(value) ? 0.0f : Clamp01(value);
  (axis == 0 ? normalized_.x : normalized_.y) = value;

  RectTransform* c = content.get();
  RectTransform* v = viewport ? viewport.get() : GetComponent<RectTransform>();
  if (!c || !v || c->object().parent() != &v->object()) return;
  // Both rectangles in layout space (scales left out), where the content's own offsets live.
  Rect viewRect, contentRect;
  RectTransform::ScreenMap map;
  float ppu = 1;
  if (!v->Resolve(viewRect, map, ppu)) return;
  contentRect = c->LayoutIn(viewRect, ppu);
  const float viewMin = axis == 0 ? viewRect.x : viewRect.y;
  const float viewSize = axis == 0 ? viewRect.width : viewRect.height;
  const float contentMin = axis == 0 ? contentRect.x : contentRect.y;
  const float contentSize = axis == 0 ? contentRect.width : contentRect.height;
  // Content no larger than the viewport has nowhere to scroll; it stays where the scene put it.
  const float hidden = contentSize - viewSize;
  if (hidden <= 0 || ppu <= 0) return;
  const float wantedMin = viewMin - value * hidden;
  const float delta = (wantedMin - contentMin) / ppu;
  (axis == 0 ? c->anchoredPosition.x : c->anchoredPosition.y) += delta;
}

}  // namespace zv
