// The game's scenes by name. Every scene builder is registered here, so the app and tests
// bring up the same set with one call.
#pragma once

namespace zv {

class Engine;

// The scene the app loads first.
inline constexpr const char* kStartScene = "Loading";

// Registers every scene builder with `engine`. Call once per engine, before loading a scene.
void RegisterScenes(Engine& engine);

}  // namespace zv
