// The automation driver's line parser and every command's field checks: each line of the input
// is one request to a freshly launched app (no scene until a request loads one), and each must
// get exactly one line of JSON back that says ok or names the error. Time is not what is
// fuzzed: a request for many frames runs at most a few.
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/commands/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/host/CommandRegistry.h"
#include "platform/headless/Driver.h"
#include "scenes/Scenes.h"

namespace {

constexpr std::int64_t kMaxFramesPerRequest = 3;
constexpr int kMaxLines = 16;

class FuzzHost final : public zv::DriverHost {
 public:
  FuzzHost(const zv::CommandRegistry& registry, std::string dataDir)
      : registry_(registry), dataDir_(std::move(dataDir)) {
    Launch();
  }
  zv::Engine& engine() override { return *engine_; }
  double frameDuration() const override { return 1.0 / 60; }
  void StepFrames(std::int64_t count) override {
    for (std::int64_t i = 0; i < count && i < kMaxFramesPerRequest; ++i) engine_->Step(frameDuration());
  }
  void Relaunch() override {
    engine_.reset();
    Launch();
  }

 private:
  void Launch() {
    zv::EngineConfig config;
    config.seed = 1;
    config.app.dataDir = dataDir_;
    config.app.configDir = ZELVORA_DATA_DIR;
    engine_ = std::make_unique<zv::Engine>(config);
    registry_.RunLaunchHooks(*engine_);
    zv::RegisterScenes(*engine_);
    // No scene at start, so that an input runs in microseconds; `load_scene` brings one.
  }

  const zv::CommandRegistry& registry_;
  std::string dataDir_;
  std::unique_ptr<zv::Engine> engine_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const zv::fuzz::Scratch& dir = zv::fuzz::TheScratch();
  dir.Write("unused", "");
  zv::CommandRegistry registry;
  zv::RegisterDriverCommands(registry);
  FuzzHost host(registry, dir.path());
  zv::Driver driver(registry, host);
  std::string_view rest = zv::fuzz::Bytes(data, size);
  for (int n = 0; n < kMaxLines && !rest.empty() && !driver.quitRequested(); ++n) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    const std::string answer = driver.Answer(line);
    if (answer.find('\n') != std::string::npos) std::abort();
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("ok") || !parsed["ok"].is_boolean()) std::abort();
    if (!parsed["ok"].get<bool>() && (!parsed.contains("error") || !parsed["error"].is_string()))
      std::abort();
  }
  return 0;
}
