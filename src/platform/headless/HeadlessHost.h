// The headless backend: no window, frames of a fixed unscaled duration, advanced only when
// the driver asks. It owns the running engine and is the one place that runs a frame.
#pragma once
#include <functional>
#include <memory>

#include "platform/host/CommandRegistry.h"

namespace zv {

// How the app brings itself up; called at the first launch and at each relaunch.
struct AppLauncher {
  // A configured engine (seed, application facts, device clock); no scene loaded yet.
  std::function<std::unique_ptr<Engine>()> create;
  // Everything up to the start scene: launch hooks, scene registration, loading the start scene.
  std::function<void(Engine&)> start;
};

class HeadlessHost final : public DriverHost {
 public:
  // Launches at once. `frameDuration` is in unscaled seconds, > 0.
  HeadlessHost(AppLauncher launcher, double frameDuration);
  ~HeadlessHost() override;

  Engine& engine() override { return *engine_; }
  double frameDuration() const override { return frameDuration_; }
  void StepFrames(std::int64_t count) override;
  // The old engine is torn down before the new one exists, so only one engine is ever
  // current; the device clock carries over to the new engine to the fraction of a second.
  void Relaunch() override;

 private:
  AppLauncher launcher_;
  double frameDuration_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace zv
