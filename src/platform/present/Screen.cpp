// Screen size and safe area, as set by the backend.
#include "platform/present/Screen.h"

#include <algorithm>

namespace zv {

void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  safeArea_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
}

}  // namespace zv
