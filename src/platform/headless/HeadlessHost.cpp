// Frame stepping for the headless backend.
#include "platform/headless/HeadlessHost.h"

#include "platform/engine/Engine.h"
#include "platform/host/StopSignals.h"

namespace zv {

HeadlessHost::HeadlessHost(AppLauncher launcher, double frameDuration)
    : app_(std::move(launcher)), frameDuration_(frameDuration) {}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::StepFrames(std::int64_t count) {
  // Headless rendering is nothing, so a frame is exactly one engine step.
  // A stop signal cuts a long step short; the driver then ends.
  for (std::int64_t i = 0; i < count && !StopSignals::Requested(); ++i) app_.engine().Step(frameDuration_);
}

void HeadlessHost::Relaunch() { app_.Relaunch(); }

}  // namespace zv
