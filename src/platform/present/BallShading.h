// The light shading that makes a flat disc read as a ball: a soft highlight near the upper
// left of the rim and a darker rim all round. Kept off the middle, where a ball's number
// sits, so the number keeps its contrast. One function for every painter (the window, the
// icon) and for the tests that check that contrast. Pure; any thread.
#pragma once
#include <cmath>

#include "platform/present/Color.h"

namespace zv {

// The colour of a ball of `face` at (dx, dy): offsets from its centre in radii, y up.
// Points outside the disc get the rim's colour. Alpha is kept.
inline Color ShadeBall(Color face, float dx, float dy) {
  constexpr float kHighlightX = -0.30f, kHighlightY = 0.62f, kHighlightSigma = 0.13f, kHighlight = 0.38f;
  constexpr float kRimFrom = 0.62f, kRim = 0.22f;
  const float hx = dx - kHighlightX, hy = dy - kHighlightY, h2 = hx * hx + hy * hy;
  // Past four sigmas the highlight adds less than a thousandth: skip the exponential, which
  // a big disc's texture would otherwise pay for on every pixel.
  constexpr float kSigma2 = kHighlightSigma * kHighlightSigma;
  const float white = h2 > 16 * kSigma2 ? 0.0f : kHighlight * std::exp(-h2 / (2 * kSigma2));
  const float r = std::fmin(std::sqrt(dx * dx + dy * dy), 1.0f);
  const float t = std::fmax(0.0f, (r - kRimFrom) / (1 - kRimFrom));
  const float dark = kRim * t * t * (3 - 2 * t);
  auto mix = [&](float c) { return (c + (1 - c) * white) * (1 - dark); };
  return {mix(face.r), mix(face.g), mix(face.b), face.a};
}

}  // namespace zv
