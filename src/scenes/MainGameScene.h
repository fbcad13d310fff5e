// The play scene "MainGame": camera, walls, dropper, the ball templates, the lose
// trigger, the interface over the field, and the wiring between them.
#pragma once

namespace zv {

class Engine;

inline constexpr const char* kMainGameScene = "MainGame";

// Builds the scene's objects into `engine` (called by the engine while loading the scene).
void BuildMainGameScene(Engine& engine);

}  // namespace zv
