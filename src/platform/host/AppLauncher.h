// How the app brings itself up, as every backend launches it: the recipe, and the running
// app it makes (LaunchedApp).
#pragma once
#include <functional>
#include <memory>

namespace zv {

class Engine;

// Called at the first launch and at each relaunch.
struct AppLauncher {
  // A configured engine (seed, application facts, device clock); no scene loaded yet.
  std::function<std::unique_ptr<Engine>()> create;
  // Everything up to the start scene: launch hooks, scene registration, loading the start scene.
  std::function<void(Engine&)> start;
};

}  // namespace zv
