// Shakes the main camera for a moment with a fading end, and keeps the lose trigger
// off for 1.7 s so that balls thrown about by a continue cannot end the run at once.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class ScreenShake : public Component {
 public:
  float duration = 0.5f;   // seconds
  float magnitude = 0.3f;  // largest displacement per axis, world units

  static constexpr float kLoseOffSeconds = 1.7f;

  void ShakeFuntion();
  void OnLose();
  // Strength at `elapsed` seconds: full for three quarters of the shake, then fading to 0.
  static float Damper(float elapsed, float duration);

 private:
  Routine Shake();
};

}  // namespace zv
