// The rectangle of an interface element, laid out against its parent's rectangle: anchors
// pick fractions of the parent, the pivot is the point the element is placed and scaled by,
// and offsets (anchoredPosition, sizeDelta) are in canvas units (reference pixels), which the
// canvas scale factor turns into screen pixels. Rectangles resolve from the canvas down; the
// object's transform scale (x, y) scales the element and everything under it about its pivot.
// An object under a canvas without a RectTransform passes its parent's rectangle through.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/present/Rect.h"

namespace zv {

class Canvas;

class RectTransform : public Component {
 public:
  // Scene values, free to change at any time. Anchors and pivot are fractions (0..1) of the
  // parent rectangle and of this one; anchoredPosition is the pivot's offset from the anchor
  // point, sizeDelta how much larger than the anchor box the rectangle is (canvas units).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // Offsets of the lower-left and upper-right corners from their anchors (canvas units).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  // Sets both corner offsets, keeping anchors and pivot.
  void SetOffsets(Vec2 min, Vec2 max);
  // Stretches over the anchor box [min, max] of the parent with no offsets.
  void Stretch(Vec2 min = {0, 0}, Vec2 max = {1, 1});
  // Anchors to `area` (screen pixels) of a full-screen parent of `screenW` × `screenH` pixels;
  // offsets stay as they are. The safe-area fitting of panels and ad views.
  void AnchorToScreenArea(const Rect& area, float screenW, float screenH);

  // Where the element is on screen now, in pixels, scales applied. Empty (all zero) when it is
  // under no canvas. Walks up to the canvas on each call; the ray cast uses a cached layout.
  Rect ScreenRect() const;
  // The root canvas this element resolves from, or nullptr.
  Canvas* canvas() const;

  void OnShow() override;
  void OnHide() override;
  void OnDestroyed() override;

  // ---- layout arithmetic, shared with InterfaceSystem ----
  // Maps layout space (pixels with every transform scale left out) to screen pixels.
  struct ScreenMap {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(const Rect& r) const {
      const Vec2 a = Apply(r.min());
      return {a.x, a.y, r.width * scale.x, r.height * scale.y};
    }
  };
  // Lays this element out in its parent's layout rectangle. `pixelsPerUnit` is the canvas
  // scale factor; `scale` the object's transform scale.
  Rect LayoutIn(const Rect& parent, float pixelsPerUnit) const {
    const float x0 = parent.x + parent.width * anchorMin.x, x1 = parent.x + parent.width * anchorMax.x;
    const float y0 = parent.y + parent.height * anchorMin.y, y1 = parent.y + parent.height * anchorMax.y;
    const float w = (x1 - x0) + sizeDelta.x * pixelsPerUnit;
    const float h = (y1 - y0) + sizeDelta.y * pixelsPerUnit;
    const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x * pixelsPerUnit;
    const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y * pixelsPerUnit;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
  }
  // The parent's map followed by this element's scale about its pivot.
  ScreenMap MapFor(const Rect& layout, const ScreenMap& parent, Vec2 scale) const {
    const Vec2 p{layout.x + layout.width * pivot.x, layout.y + layout.height * pivot.y};
    // x ↦ parent(p + (x - p)·s) = parent.scale·s·x + parent.scale·p·(1 - s) + parent.offset
    return {{parent.scale.x * scale.x, parent.scale.y * scale.y},
            {parent.scale.x * p.x * (1 - scale.x) + parent.offset.x,
             parent.scale.y * p.y * (1 - scale.y) + parent.offset.y}};
  }
  // Layout rectangle, screen map and canvas scale factor of this element, walking up to the
  // root canvas. False when it is under no canvas.
  bool Resolve(Rect& layout, ScreenMap& map, float& pixelsPerUnit) const;

 private:
  static bool ResolveDown(const SceneObject& o, Rect& layout, ScreenMap& map, float& pixelsPerUnit);
};

}  // namespace zv
