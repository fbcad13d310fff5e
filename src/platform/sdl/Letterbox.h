// Where the game view sits in the window: the whole drawable area, except that it is never
// wider than one aspect (9:16, portrait): a wider window gets the view at that aspect,
// centred, with bars left and right. And the one mapping from drawable pixels into the
// view's screen space (pixels, origin bottom-left) that mouse, pen and touch all go through.
// Plain arithmetic; no SDL calls.
#pragma once
#include <optional>

#include "platform/engine/Math.h"
#include "platform/present/Rect.h"

namespace zv {

// Drawable pixels, origin top-left (SDL's convention).
struct ViewRect {
  int x = 0, y = 0, w = 1, h = 1;
  constexpr bool operator==(const ViewRect&) const = default;
};

// How much of the drawable area's edges a notch, rounded corner or system bar covers (drawable
// pixels; negative values count as 0).
struct EdgeInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
};

class Letterbox {
 public:
  // The widest the view may be, as width : height (both > 0).
  explicit Letterbox(int aspectWidth = 9, int aspectHeight = 16);

  // Fits the view into a drawable area of the given size (pixels; below 1 counts as 1).
  void Fit(int drawableWidth, int drawableHeight);

  const ViewRect& view() const { return view_; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }

  // A drawable point as a screen point of the view, or nothing when it lies on a bar.
  // Pixel centres map to pixel centres: drawable pixel (view.x, view.y) is screen point
  // (0.5, view.h - 0.5).
  std::optional<Vec2> ToScreen(Vec2 drawable) const;
  // The same, with points outside the view moved onto its nearest edge pixel.
  Vec2 ToScreenClamped(Vec2 drawable) const;
  // The part of the view that the insets leave uncovered, in the view's screen space.
  Rect SafeArea(const EdgeInsets& insets) const;

 private:
  int aspectW_, aspectH_;
  int drawableW_ = 1, drawableH_ = 1;
  ViewRect view_;
};

}  // namespace zv
