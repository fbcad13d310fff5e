// The headless backend: no window, frames of a fixed unscaled duration, advanced only when
// the driver asks. It owns the running engine and is the one place that runs a frame.
#pragma once
#include <cstdint>

#include "platform/host/AppLauncher.h"
#include "platform/host/DriverHost.h"
#include "platform/host/CommandRegistry.h"
#include "platform/host/LaunchedApp.h"

namespace zv {

class HeadlessHost final : public DriverHost {
 public:
  // Launches at once. `frameDuration` is in unscaled seconds, > 0.
  HeadlessHost(AppLauncher launcher, double frameDuration);
  ~HeadlessHost() override;

  Engine& engine() override { return app_.engine(); }
  double frameDuration() const override { return frameDuration_; }
  void StepFrames(std::int64_t count) override;
  // As LaunchedApp::Relaunch: the old engine goes before the new one exists.
  void Relaunch() override;

 private:
  LaunchedApp app_;
  double frameDuration_;
};

}  // namespace zv
