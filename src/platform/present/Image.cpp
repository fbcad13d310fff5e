// The fill amount of an interface picture.
#include "platform/present/Image.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace zv {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount); }

}  // namespace zv
