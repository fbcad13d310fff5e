// Driver commands of the presentation layer: `pointer` (set the primary pointer for the next
// frame, in world or screen coordinates) and `tap` (press and release a button as a finger).
#pragma once

namespace zv {

class CommandRegistry;

void RegisterPresentCommands(CommandRegistry& registry);

}  // namespace zv
