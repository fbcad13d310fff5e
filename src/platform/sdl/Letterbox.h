// Where the game view sits in the window: the largest rectangle of one fixed aspect (9:16,
// portrait) centred in the window's drawable area, with bars on the other sides, and the
// mapping from drawable pixels into the view's screen space (pixels, origin bottom-left).
// Plain arithmetic; no SDL calls.
#pragma once
#include <optional>

#include "platform/engine/Math.h"

namespace zv {

// Drawable pixels, origin top-left (SDL's convention).
struct ViewRect {
  int x = 0, y = 0, w = 1, h = 1;
  constexpr bool operator==(const ViewRect&) const = default;
};

class Letterbox {
 public:
  // The view's aspect as width : height (both > 0).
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

 private:
  int aspectW_, aspectH_;
  int drawableW_ = 1, drawableH_ = 1;
  ViewRect view_;
};

}  // namespace zv
