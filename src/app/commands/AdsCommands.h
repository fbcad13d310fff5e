// Driver commands for the ad services and the app's lifecycle: `ads` (steer a unit and read
// its state), `online` (the device's reachability), `focus` and `pause`.
//
// What `ads` fill/nofill and `online` set is the world outside the app: it is kept in an
// AdWorld owned by the registry's handlers (so for the whole driven process) and applied by a
// launch hook to every engine, so it lasts across `relaunch`. The other actions act on the
// running app only.
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

void RegisterAdsCommands(CommandRegistry& registry);

}  // namespace zv
