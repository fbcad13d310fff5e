// Driver commands of storage and lifecycle: `prefs` (every stored value of both stores),
// `set_pref` (write and save one value, to set up a device), `relaunch` (end as a killed
// process would, start again) and `clock` (set the device's local clock).
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

void RegisterStorageCommands(CommandRegistry& registry);

}  // namespace zv
