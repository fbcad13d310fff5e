// The host contract: what a driver command may do to the running app, whichever backend
// runs it (headless or the window).
#pragma once
#include <cstdint>

namespace zv {

class Engine;

// What a handler may do to the running app. Each backend implements it; tests may too.
class DriverHost {
 public:
  virtual ~DriverHost() = default;
  // The running engine. Relaunch replaces it: never keep the reference past the call.
  virtual Engine& engine() = 0;
  // Unscaled seconds one frame lasts (the --frame-dt of the command line).
  virtual double frameDuration() const = 0;
  // Runs `count` frames of frameDuration() each. The only way a handler advances time.
  virtual void StepFrames(std::int64_t count) = 0;
  // Ends the app as a killed process would and starts it again from the start scene, with
  // the same data folder, seed and device clock (the clock goes on from where it was).
  virtual void Relaunch() = 0;
};

}  // namespace zv
