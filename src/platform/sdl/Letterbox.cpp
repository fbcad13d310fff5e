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
  // Integer cross-multiplication decides the side with bars exactly (540 × 960 has none).
  const long long wide = static_cast<long long>(drawableW_) * aspectH_;
  const long long tall = static_cast<long long>(drawableH_) * aspectW_;
  int w = drawableW_, h = drawableH_;
  if (wide > tall)
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(drawableH_) * aspectW_ / aspectH_)));
  else if (wide < tall)
    h = std::max(1, static_cast<int>(std::lround(static_cast<double>(drawableW_) * aspectH_ / aspectW_)));
  view_ = {(drawableW_ - w) / 2, (drawableH_ - h) / 2, w, h};
}

std::optional<Vec2> Letterbox::ToScreen(Vec2 drawable) const {
  const float x = std::floor(drawable.x) - static_cast<float>(view_.x);
  const float y = std::floor(drawable.y) - static_cast<float>(view_.y);
  if (x < 0 || y < 0 || x >= static_cast<float>(view_.w) || y >= static_cast<float>(view_.h)) return std::nullopt;
  return Vec2{x + 0.5f, static_cast<float>(view_.h) - y - 0.5f};
}

Vec2 Letterbox::ToScreenClamped(Vec2 drawable) const {
  const float x = Clamp(std::floor(drawable.x) - static_cast<float>(view_.x), 0, static_cast<float>(view_.w - 1));
  const float y = Clamp(std::floor(drawable.y) - static_cast<float>(view_.y), 0, static_cast<float>(view_.h - 1));
  return {x + 0.5f, static_cast<float>(view_.h) - y - 0.5f};
}

}  // namespace zv
