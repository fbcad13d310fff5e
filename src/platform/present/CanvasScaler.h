// Scales an interface designed for one screen size to the real screen: offsets and sizes
// are given in reference pixels and multiplied by the scale factor to get screen pixels.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zv {

class CanvasScaler : public Component {
 public:
  // Scene values. The screen size the layout was designed for, in pixels (both > 0).
  Vec2 referenceResolution{1080, 1920};
  // 0 follows the width, 1 the height, in between a blend (read clamped to 0..1).
  float matchWidthOrHeight = 0;

  // Screen pixels per reference pixel on a screen of the given size: the width and height
  // ratios blended in log space, so that match 0.5 keeps the geometric mean.
  float ScaleFor(float screenWidth, float screenHeight) const;
  // The same for the current screen.
  float scaleFactor() const;
};

}  // namespace zv
