// Advancing an engine in tests: whole frames of a fixed unscaled duration. The one frame
// stepper of the tests; fixtures' own Frames(n) and Seconds(s) hand on to these.
#pragma once
#include "platform/engine/Engine.h"

namespace zv::testing {

// The frame of the app's headless runs, in unscaled seconds.
inline constexpr double kAppFrame = 1.0 / 60;

// Runs `n` frames of `frame` unscaled seconds each.
inline void Frames(Engine& engine, int n, double frame = kAppFrame) {
  for (int i = 0; i < n; ++i) engine.Step(frame);
}

// Runs the whole number of frames nearest to `seconds`.
inline void Seconds(Engine& engine, double seconds, double frame = kAppFrame) {
  Frames(engine, static_cast<int>(seconds / frame + 0.5), frame);
}

}  // namespace zv::testing
