// Frame stepping and relaunch for the headless backend.
#include "platform/headless/HeadlessHost.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace zv {

HeadlessHost::HeadlessHost(AppLauncher launcher, double frameDuration)
    : launcher_(std::move(launcher)), frameDuration_(frameDuration) {
  engine_ = launcher_.create();
  launcher_.start(*engine_);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::StepFrames(std::int64_t count) {
  // Headless rendering is nothing, so a frame is exactly one engine step.
  for (std::int64_t i = 0; i < count; ++i) engine_->Step(frameDuration_);
}

void HeadlessHost::Relaunch() {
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
