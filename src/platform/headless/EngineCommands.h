// The driver's generic commands on the engine: frames, seconds, object, scene, load_scene, log.
// (`quit` belongs to the Driver itself.)
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

void RegisterEngineCommands(CommandRegistry& registry);

}  // namespace zv
