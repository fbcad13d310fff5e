// A launchable app for the service tests: an engine with its own data and configuration
// folders and a set device clock, relaunched over the same folders as a restart would.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/StoreTestSupport.h"
#include "support/Frames.h"

namespace zv::testing {

class ServicesApp {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit ServicesApp(LocalDateTime clock = {2025, 3, 10, 9, 0, 0}) : clock_(clock) { Launch(); }

  // Tears the engine down (joining the fetch worker) and starts a fresh one on the same folders.
  void Relaunch() {
    const LocalDateTime now = engine_->clock().At(engine_->unscaledTime());
    engine_.reset();
    clock_ = now;
    Launch();
  }

  Engine& engine() { return *engine_; }
  Services& services() { return engine_->System<Services>(); }
  LocalRemoteConfig& remote() { return services().localRemoteConfig(); }
  LocalNotificationScheduler& notifications() { return services().localNotifications(); }
  void Frames(int n) { zv::testing::Frames(*engine_, n, kFrame); }
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void Seconds(double seconds) {
    const double end = engine_->unscaledTime() + seconds - 1e-9;
    while (engine_->unscaledTime() < end) engine_->Step(kFrame);
  }

  ScratchFolder data;
  ScratchFolder config;

 private:
  void Launch() {
    EngineConfig cfg;
    cfg.app.dataDir = data.path();
    cfg.app.configDir = config.path();
    engine_ = std::make_unique<Engine>(cfg);
    engine_->clock().Set(clock_, engine_->unscaledTime());
    engine_->System<Services>();
  }

  LocalDateTime clock_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace zv::testing
