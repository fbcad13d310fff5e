// The app's engine for tests: made by App itself (seed, version, data folder, clock and
// screen of a command line) on a scratch data folder, with the shipped configuration of the
// source tree, and advanced by whole frames. No scene is loaded: each fixture builds its own.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "support/Frames.h"
#include "support/ScratchFolder.h"

namespace zv::testing {

// Changes a test makes to the engine settings App chooses (the fixed step, the platform, ...).
using ConfigureEngine = std::function<void(EngineConfig&)>;

// The engine App makes for `options` on `dataDir`, with `configure` applied to its settings.
inline std::unique_ptr<Engine> AppEngine(const std::string& dataDir, const LaunchOptions& options = {},
                                         const ConfigureEngine& configure = {}) {
  const App app(options, dataDir);
  EngineConfig config = app.Config();
  // The source tree's data/, wherever an installed app would look for it.
  config.app.configDir = ZELVORA_DATA_DIR;
  if (configure) configure(config);
  return app.CreateEngine(config);
}

// The same as the `create` of an AppLauncher, for hosts that launch and relaunch.
inline std::function<std::unique_ptr<Engine>()> AppEngineMaker(std::string dataDir,
                                                               LaunchOptions options = {},
                                                               ConfigureEngine configure = {}) {
  return [dataDir = std::move(dataDir), options = std::move(options), configure = std::move(configure)] {
    return AppEngine(dataDir, options, configure);
  };
}

// The engine as the game's fixtures start it: AppEngine, then the services, which the app's
// launch hooks create before any scene exists.
inline std::unique_ptr<Engine> GameEngine(const std::string& dataDir, const LaunchOptions& options = {},
                                          const ConfigureEngine& configure = {}) {
  std::unique_ptr<Engine> engine = AppEngine(dataDir, options, configure);
  engine->System<Services>();
  return engine;
}

// Public throughout, so that the case functions of table-driven tests can use it.
class AppFixture : public ::testing::Test {
 public:
  static constexpr double kFrame = kAppFrame;

  // Replaces the running engine (the old one is torn down first, as at a relaunch) with a
  // GameEngine for a command line of `seed`.
  Engine& Launch(std::uint64_t seed = 1, const ConfigureEngine& configure = {}) {
    LaunchOptions options;
    options.seed = seed;
    return Launch(options, configure);
  }
  Engine& Launch(const LaunchOptions& options, const ConfigureEngine& configure = {}) {
    engine.reset();
    engine = GameEngine(folder.path(), options, configure);
    return *engine;
  }

  void Frames(int n) { zv::testing::Frames(*engine, n, frame); }
  void Seconds(double s) { zv::testing::Seconds(*engine, s, frame); }

  ScratchFolder folder;
  std::unique_ptr<Engine> engine;
  double frame = kFrame;  // unscaled seconds of every frame Frames runs

 protected:
  AppFixture() { Log::SetEcho(false); }
};

}  // namespace zv::testing
