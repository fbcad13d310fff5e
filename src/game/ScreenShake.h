// Shakes the field: throws every ball of the run up and sideways, and the main camera for a
// moment with a fading end; keeps the lose trigger off for 1.7 s so that balls thrown about
// by a continue cannot end the run at once.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class ScreenShake : public Component {
 public:
  float duration = 0.5f;   // seconds
  float magnitude = 0.3f;  // largest displacement per axis, world units
  // The jolt every ball on the field gets when the shake starts, in world units per second of
  // velocity whatever the ball weighs, as a floor jumping under them would give: upward by
  // 90–100 % of `throwUp`, sideways by up to ±`throwSide` (uniform draws of the game's
  // generator). 0 and 0: none.
  float throwUp = 0, throwSide = 0;

  static constexpr float kLoseOffSeconds = 1.7f;

  void ShakeFuntion();
  void OnLose();
  // Strength at `elapsed` seconds: full for three quarters of the shake, then fading to 0.
  static float Damper(float elapsed, float duration);

 private:
  Routine Shake();
  void ThrowBalls();
};

}  // namespace zv
