// End to end through the automation driver, with the app's own command table and launch: a
// lost run continued by a rewarded video that fills, plays and rewards, and the same offer
// when no video fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

class AdsDriverTest : public DriverFixture {
 protected:
  std::vector<std::string> AnalyticsNames() {
    std::vector<std::string> names;
    const CommandAnswer events = Send(R"({"cmd":"events"})");
    for (const auto& e : events["analytics"]) names.push_back(e["name"]);
    return names;
  }

  // Into "MainGame" with no app-open ad over it, a few balls on the board, then a ball in
  // the lose trigger, and on to the lose panel (through the rank list when the scene has one).
  void LoseARun() {
    ASSERT_EQ(IntoPlay(), "MainGame");
    Send(R"({"cmd":"spawn","tier":64,"x":-3,"y":-6})");
    Send(R"({"cmd":"spawn","tier":128,"x":3,"y":-6})");
    Send(R"({"cmd":"frames","n":30})");
    LoseByDropping();
    ASSERT_TRUE(PanelShown("PanelLose"));
  }
};

TEST_F(AdsDriverTest, AContinueAfterALossPlaysAFilledRewardedVideoAndGrantsOnItsReward) {
  Ads("rewarded", "fill");
  LoseARun();
  ASSERT_TRUE(Ads("rewarded", "status")["ready"]);
  const std::size_t before = Balls();
  Send(R"({"cmd":"tap","path":"*/PanelLose/BtnContinue"})");
  EXPECT_TRUE(Ads("rewarded", "status")["showing"]);
  Send(R"({"cmd":"frames","n":1})");
  const CommandAnswer cover = Send(R"({"cmd":"object","path":"*/FullscreenAd"})");
  const auto texts = cover["texts"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Mediation network · Rewarded video"), texts.end());
  EXPECT_TRUE(PanelShown("PanelLose")) << "nothing is granted before the reward";

  Ads("rewarded", "reward");
  Send(R"({"cmd":"frames","n":2})");
  EXPECT_TRUE(Logged("Rewarded ad received reward"));
  // The video still covers the game: the continue waits for it to close, so the player sees it.
  EXPECT_TRUE(PanelShown("PanelLose"));
  EXPECT_EQ(Balls(), before);
  Ads("rewarded", "close");
  Send(R"({"cmd":"frames","n":5})");
  EXPECT_FALSE(Active("*/FullscreenAd"));
  EXPECT_FALSE(PanelShown("PanelLose"));
  EXPECT_LT(Balls(), before) << "the continue removed some of the balls";
  const std::vector<std::string> names = AnalyticsNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "REWARD_VIDEO"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "ads_reward_show_item"), names.end());
}

TEST_F(AdsDriverTest, AContinueWithNoFillWaitsBehindTheOverlayThenLeavesThePanelAsItWas) {
  Ads("rewarded", "nofill");
  LoseARun();
  ASSERT_FALSE(Ads("rewarded", "status")["ready"]);
  Send(R"({"cmd":"tap","path":"*/PanelLose/BtnContinue"})");
  EXPECT_TRUE(Active("*/LoadingAds"));
  EXPECT_TRUE(Logged("SHOW VIDEO: 02 False"));
  Send(R"({"cmd":"frames","n":260})");
  EXPECT_FALSE(Active("*/LoadingAds"));
  EXPECT_TRUE(Logged("STATE: 03 "));
  EXPECT_TRUE(PanelShown("PanelLose")) << "false grants nothing";
  const std::vector<std::string> names = AnalyticsNames();
  EXPECT_EQ(std::find(names.begin(), names.end(), "REWARD_VIDEO"), names.end());
  EXPECT_FALSE(Ads("rewarded", "status")["showing"]);
}

}  // namespace
}  // namespace zv::testing
