// Driver commands of the screens: `panels` (which panel of the loaded scene is open) and
// `flags` (RootManager's app-wide switches and the stored interstitial delay).
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

void RegisterScreenCommands(CommandRegistry& registry);

}  // namespace zv
