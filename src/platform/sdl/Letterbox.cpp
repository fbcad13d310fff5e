// Fitting the fixed-aspect view into the window and mapping points into it.
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace zv {

Letterbox::Letterbox(int aspectWidth, int aspectHeight)
    : aspectW_(std::max(aspectWidth, 1)), aspectH_(std::max(aspectHeight, 1)) {
  Fit(aspectW_, aspectH_);
}

void Letterbox::Fit(int drawableWidth, int drawableHeight) {
  drawableW_ = std::max(drawableWidth, 1);
  drawableH_ = std::max(drawableHeight, 1);
  // Integer cross-multiplication decides exactly whether there are bars (540 × 960 has none).
  // A taller area is all view: the game's own layout gives the extra height to its bands.
  const long long wide = static_cast<long long>(drawableW_) * aspectH_;
  const long long tall = static_cast<long long>(drawableH_) * aspectW_;
  int w = drawableW_;
  if (wide > tall)
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(drawableH_) * aspectW_ / aspectH_)));
  view_ = {(drawableW_ - w) / 2, 0, w, drawableH_};
}

std::optional<Vec2> Letterbox::ToScreen(Vec2 drawable) const {
  const float x = std::floor(drawable.x) - static_cast<float>(view_.x);
  const float y = std::floor(drawable.y) - static_cast<float>(view_.y);
  if (x < 0 || y < 0 || x >= static_cast<float>(view_.w) || y >= static_cast<float>(view_.h))
    return std::nullopt;
  return Vec2{x + 0.5f, static_cast<float>(view_.h) - y - 0.5f};
}

Vec2 Letterbox::ToScreenClamped(Vec2 drawable) const {
  const float x =
      Clamp(std::floor(drawable.x) - static_cast<float>(view_.x), 0, static_cast<float>(view_.w - 1));
  const float y =
      Clamp(std::floor(drawable.y) - static_cast<float>(view_.y), 0, static_cast<float>(view_.h - 1));
  return {x + 0.5f, static_cast<float>(view_.h) - y - 0.5f};
}

Rect Letterbox::SafeArea(const EdgeInsets& insets) const {
  // Drawable pixels, y down, then clipped to the view.
  const int x0 = std::max(view_.x, std::max(insets.left, 0));
  const int x1 = std::min(view_.x + view_.w, drawableW_ - std::max(insets.right, 0));
  const int y0 = std::max(view_.y, std::max(insets.top, 0));
  const int y1 = std::min(view_.y + view_.h, drawableH_ - std::max(insets.bottom, 0));
  if (x1 <= x0 || y1 <= y0) return {0, 0, static_cast<float>(view_.w), static_cast<float>(view_.h)};
  return {static_cast<float>(x0 - view_.x), static_cast<float>(view_.y + view_.h - y1),
          static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
}

}  // namespace zv
