// The app driven end to end in-process: the real command table, the real launch (App's
// engine and start: launch hooks, start scene) and a headless host, answering one JSON line
// per request.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/commands/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessHost.h"
#include "support/AppFixture.h"
#include "support/ScratchFolder.h"

namespace zv::testing {

class DriverFixture : public ::testing::Test {
 protected:
  // `configure` may change the engine's settings (the app's version, say) before each launch.
  explicit DriverFixture(std::uint64_t seed = 1, std::function<void(EngineConfig&)> configure = {})
      : DriverFixture(OptionsOf(seed), std::move(configure)) {}
  // The launch of a command line of `options` (its seed, screen, ...).
  explicit DriverFixture(LaunchOptions options, std::function<void(EngineConfig&)> configure = {}) {
    Log::SetEcho(false);
    RegisterDriverCommands(registry_);
    host_ = std::make_unique<HeadlessHost>(
        AppLauncher{AppEngineMaker(folder_.path(), options, std::move(configure)),
                    [this, options](Engine& e) { App(options, folder_.path()).Start(e, registry_); }},
        kAppFrame);
    driver_ = std::make_unique<Driver>(registry_, *host_);
  }

  static LaunchOptions OptionsOf(std::uint64_t seed) {
    LaunchOptions options;
    options.seed = seed;
    return options;
  }
  // The launch on a screen of `width` × `height` pixels.
  static LaunchOptions OnScreen(int width, int height) {
    LaunchOptions options;
    options.screen = LaunchOptions::ScreenSize{width, height};
    return options;
  }

  // A request that must succeed.
  CommandAnswer Send(const std::string& request) {
    CommandAnswer answer = CommandAnswer::parse(driver_->Answer(request));
    EXPECT_TRUE(answer.value("ok", false)) << request << " -> " << answer.dump();
    return answer;
  }
  CommandAnswer Try(const std::string& request) { return CommandAnswer::parse(driver_->Answer(request)); }
  // A test ad's `action` ("fill", "nofill", "status", "close", ...) on `unit` of `network`.
  CommandAnswer Ads(const std::string& unit, const std::string& action,
                    const std::string& network = "mediation") {
    return Send(R"({"cmd":"ads","network":")" + network + R"(","unit":")" + unit + R"(","action":")" +
                action + R"("})");
  }
  // Past the loading screen with no app-open ad to cover what follows. → the scene then:
  // "MainGame" once the game is up.
  std::string IntoPlay() {
    Ads("appopen", "nofill", "second");
    Send(R"({"cmd":"seconds","s":5})");
    return Send(R"({"cmd":"scene"})")["name"];
  }
  bool Active(const std::string& path) {
    const CommandAnswer a = Try(R"({"cmd":"object","path":")" + path + R"("})");
    return a.value("ok", false) && a.value("active", false);
  }
  // A ball of `tier` placed at field point (x, y), world units.
  void Spawn(int tier, double x, double y) {
    Send(R"({"cmd":"spawn","tier":)" + std::to_string(tier) + R"(,"x":)" + std::to_string(x) + R"(,"y":)" +
         std::to_string(y) + "}");
  }
  // After a loss: on past the result list, when the scene shows one, to the lose panel.
  void PastTheResultList() {
    if (PanelShown("PaneLeaderBoard")) {
      Send(R"({"cmd":"seconds","s":1.5})");
      Send(R"({"cmd":"tap","path":"*/BtnNext"})");
    }
  }
  // A ball dropped into the lose trigger, the moment of loss, and on past the result list.
  void LoseByDropping() {
    Spawn(2, 0, 9);
    Send(R"({"cmd":"seconds","s":1.4})");
    PastTheResultList();
  }
  // A finger down at field x (world units), held `frames` frames, and lifted there.
  void Press(double x, int frames) {
    const std::string at = R"(,"x":)" + std::to_string(x) + R"(,"y":0})";
    Send(R"({"cmd":"pointer","phase":"down")" + at);
    Send(R"({"cmd":"frames","n":)" + std::to_string(frames) + "}");
    Send(R"({"cmd":"pointer","phase":"up")" + at);
  }
  bool PanelShown(const std::string& panel) { return Send(R"({"cmd":"panels"})").value(panel, false); }
  std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    const CommandAnswer log = Send(R"({"cmd":"log"})");
    for (const auto& line : log["lines"]) texts.push_back(line["text"]);
    return texts;
  }
  bool Logged(const std::string& text) {
    const std::vector<std::string> all = LogTexts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  std::size_t Balls() { return Send(R"({"cmd":"state"})")["balls"].size(); }

  ScratchFolder folder_;
  CommandRegistry registry_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace zv::testing
