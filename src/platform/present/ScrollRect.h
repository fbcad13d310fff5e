// A scroll view: a content rectangle moved inside a viewport. A normalized position says
// where the content stands on one axis: 0 has the content's left (bottom) edge at the
// viewport's left (bottom) edge, 1 its right (top) edge at the viewport's right (top) edge.
// Setting one moves the content's anchoredPosition at once; disabling the component only
// stops the player dragging it.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/present/RectTransform.h"

namespace zv {

class ScrollRect : public Component {
 public:
  // Scene values. The content must be a child of the viewport; an empty viewport means the
  // scroll view's own rectangle.
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;

  // The last value set (0..1; values outside are clamped). Moving the content directly does
  // not change them.
  float horizontalNormalizedPosition() const { return normalized_.x; }
  float verticalNormalizedPosition() const { return normalized_.y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

 private:
  void SetNormalized(int axis, float value);
  Vec2 normalized_{0, 1};
};

}  // namespace zv
