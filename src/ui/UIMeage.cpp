/*
 * Reduces the camera's pixel size, or the screen's without a camera, to a ratio, then a device
 * class, then the scaler's match.
 */
#include "ui/UIMeage.h"

#include <algorithm>

#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Screen.h"

namespace zv {

int UIMeage::DeviceClass(float r) {
  if (r > 1.7f && r < 1.8f) return 0;
  if (r > 2.1f && r < 2.2f) return 1;
  // Exact equality can hold: 2560 ÷ 1600 rounds to 1.6f. 2048 × 1536, about 1.33, lands in the
  // middle range.
  if (r == 1.6f || (r > 1.3f && r < 1.5f) || r < 1.3f) return 2;
  // Ratios in the gaps, such as 1.5 or 2.0, follow the width too.
  return 0;
}

int UIMeage::GetDeviceId() const {
  const Camera* cam = mainCamera.get();
  const Screen& screen = Screen::Current();
  const int width = cam ? cam->pixelWidth() : screen.width();
  const int height = cam ? cam->pixelHeight() : screen.height();
  const float r = static_cast<float>(std::max(width, height)) / static_cast<float>(std::min(width, height));
  return DeviceClass(r);
}

void UIMeage::CheckIphone() {
  if (CanvasScaler* scaler = can.get()) scaler->matchWidthOrHeight = GetDeviceId() == 2 ? 1.0f : 0.0f;
}

}  // namespace zv
