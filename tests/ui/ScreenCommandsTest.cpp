// The screens' driver commands on the real headless host with the app's whole command
// table: `panels`, `flags`, and switching ads off for a device through `set_pref`.
#include <gtest/gtest.h>

#include <memory>

#include "app/commands/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/services/StoreTestSupport.h"
#include "scenes/Scenes.h"

namespace zv::testing {
namespace {

class ScreenCommandsTest : public ::testing::Test {
 protected:
  ScreenCommandsTest() {
    Log::SetEcho(false);
    RegisterDriverCommands(registry_);
    host_ = std::make_unique<HeadlessHost>(
        AppLauncher{[this] {
                      EngineConfig config;
                      config.app.version = "1.2.3";
                      config.app.dataDir = folder_.path();
                      config.app.configDir = ZELVORA_DATA_DIR;
                      return std::make_unique<Engine>(config);
                    },
                    [this](Engine& e) {
                      registry_.RunLaunchHooks(e);
                      RegisterScenes(e);
                      e.LoadScene(kStartScene);
                    }},
        1.0 / 60);
    driver_ = std::make_unique<Driver>(registry_, *host_);
  }

  CommandAnswer Send(std::string_view request) { return CommandAnswer::parse(driver_->Answer(request)); }

  ScratchFolder folder_;
  CommandRegistry registry_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(ScreenCommandsTest, PanelsListsThePanelsOfTheLoadedScene) {
  CommandAnswer answer = Send(R"({"cmd":"panels"})");
  EXPECT_EQ(answer, CommandAnswer({{"ok", true}})) << "the loading scene has no panel";
  Send(R"({"cmd":"seconds","s":4})");
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  answer = Send(R"({"cmd":"panels"})");
  for (const char* panel : {"PanelSetting", "PanelTutorial", "PanelLose", "PanelCongration", "PanelNewUnlock",
                            "PanelRewardConfim", "PanelGemNext"})
    EXPECT_EQ(answer.value(panel, true), false) << panel;
  host_->engine().Find("Canvas/PanelTutorial")->SetActive(true);
  EXPECT_EQ(Send(R"({"cmd":"panels"})")["PanelTutorial"], true);
}

TEST_F(ScreenCommandsTest, FlagsReadRootManagerAndTheStoredDelay) {
  Send(R"({"cmd":"frames","n":1})");
  Send(R"({"cmd":"set_pref","store":"secure","key":"TimeInterAds_none_com.zelvora.game","type":"int","value":30})");
  const CommandAnswer flags = Send(R"({"cmd":"flags"})");
  EXPECT_EQ(flags, CommandAnswer::parse(R"({"ok":true,"isShowAds":true,"isCapInter":true,"isShowAoA":true,
      "isTestNotifile":false,"version":"123","InNewVersion":false,"TimeInterAds":30})"));
}

TEST_F(ScreenCommandsTest, APlainPreferenceSwitchesAdsOffFromTheNextLaunch) {
  EXPECT_EQ(Send(R"({"cmd":"set_pref","store":"plain","key":"scene.RootManager.isShowAds","type":"bool","value":false})")["ok"],
            true);
  EXPECT_EQ(Send(R"({"cmd":"flags"})")["isShowAds"], true) << "the running app keeps its flags";
  Send(R"({"cmd":"relaunch"})");
  EXPECT_EQ(Send(R"({"cmd":"flags"})")["isShowAds"], false);
}

}  // namespace
}  // namespace zv::testing
