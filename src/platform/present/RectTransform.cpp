// Corner offsets and the one-element walk from the canvas down to a rectangle.
#include "platform/present/RectTransform.h"

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/present/Canvas.h"
#include "platform/present/InterfaceSystem.h"

namespace zv {
namespace {

// Converts between corner offsets and the position and size pair, and finds where an element lies
// by climbing to its canvas and laying out each rectangle on the way back down. Resolve does that
// walk; ScreenRect applies the resulting map to get screen pixels. Showing, hiding or destroying
// an element marks the interface's flattened tree as changed.
const Canvas* ShownCanvas(const SceneObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  return c && c->shown() ? c : nullptr;
}

}  // namespace

Vec2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  // Size first, because the position is worked out from it: corners -40 and 60 with pivot 0.5 give
  // size 100 and position 10.
  sizeDelta = max - min;
  anchoredPosition = {min.x + sizeDelta.x * pivot.x, min.y + sizeDelta.y * pivot.y};
}

void RectTransform::AnchorToScreenArea(const Rect& area, float screenW, float screenH) {
  // On a screen 1920 pixels high, an area from y = 120 to the top gives vertical anchors 0.0625
  // and 1.
  anchorMin = {area.x / screenW, area.y / screenH};
  anchorMax = {(area.x + area.width) / screenW, (area.y + area.height) / screenH};
}

void RectTransform::Stretch(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  SetOffsets({0, 0}, {0, 0});
}

bool RectTransform::Resolve(Rect& layout, ScreenMap& map, float& pixelsPerUnit) const {
  return ResolveDown(object(), layout, map, pixelsPerUnit);
}

// From the top of the hierarchy down to `o` (recursion, not a list: it runs for every label
// every frame, and must not allocate): the topmost shown canvas gives the first layout, and
// every rectangle below it, down to `o`'s own, lays itself out in its parent's.
bool RectTransform::ResolveDown(const SceneObject& o, Rect& layout, ScreenMap& map, float& pixelsPerUnit) {
  const SceneObject* parent = o.parent();
  if (!parent || !ResolveDown(*parent, layout, map, pixelsPerUnit)) {
    const Canvas* canvas = ShownCanvas(o);
    if (!canvas) return false;
    layout = canvas->pixelRect();
    map = {};
    pixelsPerUnit = canvas->scaleFactor();
    return true;
  }
  if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
    layout = rt->LayoutIn(layout, pixelsPerUnit);
    const Vec3 s = o.transform().localScale();
    map = rt->MapFor(layout, map, {s.x, s.y});
  }
  return true;
}

Rect RectTransform::ScreenRect() const {
  Rect layout;
  ScreenMap map;
  float ppu = 1;
  return Resolve(layout, map, ppu) ? map.Apply(layout) : Rect{};
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->shown()) found = c;
  return found;
}

void RectTransform::OnShow() { InterfaceSystem::MarkChanged(); }
void RectTransform::OnHide() { InterfaceSystem::MarkChanged(); }
// The flattened tree holds plain pointers to interface components: never past their end.
void RectTransform::OnDestroyed() { InterfaceSystem::MarkChanged(); }

}  // namespace zv
