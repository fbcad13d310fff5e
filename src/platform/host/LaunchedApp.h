// The running app of a backend: the engine launched from an AppLauncher, owned, and
// relaunched as a killed process would be. Main thread only.
#pragma once
#include <memory>

#include "platform/host/AppLauncher.h"

namespace zv {

class LaunchedApp {
 public:
  // Launches at once.
  explicit LaunchedApp(AppLauncher launcher);
  ~LaunchedApp();
  LaunchedApp(const LaunchedApp&) = delete;
  LaunchedApp& operator=(const LaunchedApp&) = delete;

  // The running engine; Relaunch replaces it.
  Engine& engine() { return *engine_; }
  // The old engine is torn down before the new one exists, so only one engine is ever
  // current; the device clock carries over to the new engine to the fraction of a second.
  void Relaunch();

 private:
  AppLauncher launcher_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace zv
