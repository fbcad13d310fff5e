// Brings the game up: an engine with the command line's seed, the application facts (data
// and configuration folders) and the device clock, then the scenes and the start scene.
#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/headless/HeadlessHost.h"

namespace zv {

class Engine;
class CommandRegistry;

class App {
 public:
  // `dataDir` must exist and outlive the app. Finds the shipped configuration (ShippedData);
  // throws ShippedDataError when there is none.
  App(const LaunchOptions& options, std::string dataDir);

  // A configured engine with no scene loaded. The clock is the command line's, or the real one.
  std::unique_ptr<Engine> CreateEngine() const;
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
