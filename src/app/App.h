// Brings the game up: an engine with the command line's seed, the application facts (data
// and configuration folders) and the device clock, then the scenes and the start scene.
#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/host/AppLauncher.h"

namespace zv {

class Engine;
class CommandRegistry;
struct EngineConfig;

class App {
 public:
  // `dataDir` must exist and outlive the app. Finds the shipped configuration (ShippedData);
  // throws ShippedDataError when there is none.
  App(const LaunchOptions& options, std::string dataDir);

  // The engine settings of a launch: the command line's seed, the version, the data and
  // configuration folders.
  EngineConfig Config() const;
  // A configured engine with no scene loaded. The clock is the command line's, or the real one.
  std::unique_ptr<Engine> CreateEngine() const;
  // The same from settings of the caller's (Config() with changes, say, for a test).
  std::unique_ptr<Engine> CreateEngine(const EngineConfig& config) const;
  // The registry's launch hooks, the scenes, then the start scene.
  void Start(Engine& engine, const CommandRegistry& registry) const;
  // Create and Start bound together for the backend; `registry` must outlive the launcher.
  AppLauncher Launcher(const CommandRegistry& registry) const;

 private:
  LaunchOptions options_;
  std::string dataDir_;
  std::string configDir_;  // the shipped configuration, found once
};

}  // namespace zv
