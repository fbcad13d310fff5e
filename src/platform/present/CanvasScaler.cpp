// Scale factor of a canvas from its reference resolution and the screen size.
#include "platform/present/CanvasScaler.h"

#include <cmath>

#include "platform/present/Screen.h"

namespace zv {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return 1;
  const float match = Clamp01(matchWidthOrHeight);
  const float byWidth = std::log2(screenWidth / referenceResolution.x);
  const float byHeight = std::log2(screenHeight / referenceResolution.y);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float CanvasScaler::scaleFactor() const {
  const Screen& screen = Screen::Current();
  return ScaleFor(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

}  // namespace zv
