// The device screen as the game sees it: size in pixels and the safe area (the part no
// notch, rounded corner or system bar covers). The backend sets both; game code reads them.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/Rect.h"

namespace zv {

class Screen : public EngineSystem {
 public:
  // A portrait phone until the backend says otherwise.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  explicit Screen(Engine& /*engine*/) {}

  // Pixels. Sizes below 1 are raised to 1 so that conversions never divide by zero.
  int width() const { return width_; }
  int height() const { return height_; }
  // Screen pixels, origin bottom-left. The whole screen unless the backend set one.
  Rect safeArea() const { return safeArea_; }
  // Screen pixels per point of the window system (a CSS pixel in a page): 1 unless the backend
  // knows better, 2 or 3 on a phone's browser.
  float pixelsPerPoint() const { return pixelsPerPoint_; }

  // Backend only, between frames. A new size resets the safe area to the whole screen;
  // set the safe area after the size.
  void SetSize(int width, int height);
  void SetSafeArea(Rect area) { safeArea_ = area; }
  // Backend only; values below a tenth are taken as 1.
  void SetPixelsPerPoint(float ratio) { pixelsPerPoint_ = ratio >= 0.1f ? ratio : 1.0f; }

  // The current engine's screen (main thread).
  static Screen& Current() { return Engine::Current().System<Screen>(); }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  Rect safeArea_{0, 0, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
  float pixelsPerPoint_ = 1;
};

}  // namespace zv
