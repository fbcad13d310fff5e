// The start scene: what the player sees while the game gets ready.
#pragma once

namespace zv {

class Engine;

// Builds the scene's objects into `engine` (called by the engine while loading the scene).
void BuildLoadingScene(Engine& engine);

}  // namespace zv
