// Driver commands of merge play: `state` (the run as the player sees it) and `spawn`
// (put a ball on the board to set a situation up).
#pragma once

namespace zv {

class CommandRegistry;

void RegisterMergeCommands(CommandRegistry& registry);

}  // namespace zv
