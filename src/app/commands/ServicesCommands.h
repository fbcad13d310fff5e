// Driver commands that steer and read the local outside services: `remote` (what the
// remote-configuration source serves), `events` (what analytics and attribution received)
// and `notifications` (the scheduled local notifications).
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

// Adds the three commands, and a launch hook that creates the services before any scene.
void RegisterServicesCommands(CommandRegistry& registry);

}  // namespace zv
