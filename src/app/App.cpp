// App bootstrap: the one recipe for a launch, shared by the first launch and relaunches.
#include "app/App.h"

#include <utility>

#include "app/ShippedData.h"
#include "platform/engine/Engine.h"
#include "platform/host/CommandRegistry.h"
#include "platform/present/Screen.h"
#include "scenes/Scenes.h"

#ifndef ZELVORA_VERSION
#define ZELVORA_VERSION "0.0.0"
#endif

namespace zv {

App::App(const LaunchOptions& options, std::string dataDir)
    : options_(options), dataDir_(std::move(dataDir)), configDir_(ShippedData::Locate()) {}

EngineConfig App::Config() const {
  EngineConfig config;
  config.seed = options_.seed;
  config.app.version = ZELVORA_VERSION;
  config.app.dataDir = dataDir_;
  config.app.configDir = configDir_;
  return config;
}

std::unique_ptr<Engine> App::CreateEngine() const { return CreateEngine(Config()); }

std::unique_ptr<Engine> App::CreateEngine(const EngineConfig& config) const {
  auto engine = std::make_unique<Engine>(config);
  // Before any scene exists, so that nothing ever reads the real time in a driven run.
  if (options_.clock) engine->clock().Set(*options_.clock, engine->unscaledTime());
  // Likewise the screen: the walls are fitted to what the camera sees when the scene is made.
  if (options_.screen) engine->System<Screen>().SetSize(options_.screen->width, options_.screen->height);
  return engine;
}

void App::Start(Engine& engine, const CommandRegistry& registry) const {
  registry.RunLaunchHooks(engine);
  RegisterScenes(engine);
  engine.LoadScene(kStartScene);
}

AppLauncher App::Launcher(const CommandRegistry& registry) const {
  return {[this] { return CreateEngine(); }, [this, &registry](Engine& e) { Start(e, registry); }};
}

}  // namespace zv
