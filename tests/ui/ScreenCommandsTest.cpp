// The screens' driver commands on the real headless host with the app's whole command
// table: `panels`, `flags`, and switching ads off for a device through `set_pref`.
#include <gtest/gtest.h>

#include <memory>

#include "support/DriverFixture.h"
#include "ui/Panels.h"

namespace zv::testing {
namespace {

// Sends JSON requests to a running host and compares the JSON answers with the scene,
// RootManager's flags and the stored preferences. The host starts in the loading scene, so a test
// about the game's panels must first let enough seconds pass for "MainGame" to load. Preferences
// outlive a relaunch, while the flags of a running app do not follow them.
class ScreenCommandsTest : public DriverFixture {
 protected:
  ScreenCommandsTest() : DriverFixture(1, [](EngineConfig& c) { c.app.version = "1.2.3"; }) {}
  // Answers as they come, failures included.
  CommandAnswer Send(std::string_view request) { return Try(std::string(request)); }
};

TEST_F(ScreenCommandsTest, PanelsListsThePanelsOfTheLoadedScene) {
  CommandAnswer answer = Send(R"({"cmd":"panels"})");
  EXPECT_EQ(answer, CommandAnswer({{"ok", true}})) << "the loading scene has no panel";
  Send(R"({"cmd":"seconds","s":4})");
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  answer = Send(R"({"cmd":"panels"})");
  for (const PanelRow& panel : kPanels)
    if (!panel.rank) {
      // The fallback is true, so a panel missing from the answer fails just like one reported
      // open.
      EXPECT_EQ(answer.value(std::string(panel.name), true), false) << panel.name;
    }
  host_->engine().Find("Canvas/PanelTutorial")->SetActive(true);
  EXPECT_EQ(Send(R"({"cmd":"panels"})")["PanelTutorial"], true);
}

TEST_F(ScreenCommandsTest, FlagsReadRootManagerAndTheStoredDelay) {
  Send(R"({"cmd":"frames","n":1})");
  Send(
      R"({"cmd":"set_pref","store":"secure","key":"TimeInterAds_none_com.zelvora.game","type":"int","value":30})");
  const CommandAnswer flags = Send(R"({"cmd":"flags"})");
  // The whole object is compared, so a missing or an extra key fails too. The app version "1.2.3"
  // set in the fixture is reported without its dots, as "123".
  EXPECT_EQ(flags, CommandAnswer::parse(R"({"ok":true,"isShowAds":true,"isCapInter":true,"isShowAoA":true,
      "isTestNotifile":false,"version":"123","InNewVersion":false,"TimeInterAds":30,
      "storagePersisted":null})"));
}

TEST_F(ScreenCommandsTest, APlainPreferenceSwitchesAdsOffFromTheNextLaunch) {
  EXPECT_EQ(
      Send(
          R"({"cmd":"set_pref","store":"plain","key":"scene.RootManager.isShowAds","type":"bool","value":false})")
          ["ok"],
      true);
  EXPECT_EQ(Send(R"({"cmd":"flags"})")["isShowAds"], true) << "the running app keeps its flags";
  // The preference is applied at launch, so the flag turns false only after this step.
  Send(R"({"cmd":"relaunch"})");
  EXPECT_EQ(Send(R"({"cmd":"flags"})")["isShowAds"], false);
}

}  // namespace
}  // namespace zv::testing
