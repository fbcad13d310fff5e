// Launch and relaunch, the same for every backend.
#include "platform/host/LaunchedApp.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace zv {

LaunchedApp::LaunchedApp(AppLauncher launcher) : launcher_(std::move(launcher)) {
  engine_ = launcher_.create();
  launcher_.start(*engine_);
}

LaunchedApp::~LaunchedApp() = default;

void LaunchedApp::Relaunch() {
  const double clockSeconds = engine_->clock().SecondsAt(engine_->unscaledTime());
  engine_.reset();
  engine_ = launcher_.create();
  // DeviceClock::Set takes whole seconds; the fraction goes into the unscaled base instead.
  const double whole = std::floor(clockSeconds);
  engine_->clock().Set(LocalDateTime::FromSeconds(static_cast<std::int64_t>(whole)),
                       engine_->unscaledTime() - (clockSeconds - whole));
  launcher_.start(*engine_);
}

}  // namespace zv
