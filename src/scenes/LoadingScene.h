// The start scene "Loading": the progress bar that leads into "MainGame", and the app-wide
// components (RootManager and the ad managers) that are created here and survive the load.
#pragma once
#include <string_view>

namespace zv {

class Engine;

// Builds the scene's objects into `engine` (called by the engine while loading the scene).
void BuildLoadingScene(Engine& engine);

// Plain preference keys that, when present, replace RootManager's starting flags on the
// next launch (for test devices and the automation driver): "scene.RootManager.isShowAds" etc.
inline constexpr std::string_view kRootFlagPrefix = "scene.RootManager.";

}  // namespace zv
