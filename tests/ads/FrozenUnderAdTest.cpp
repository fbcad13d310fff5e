// A full-screen ad is its own screen: under each kind (interstitial, rewarded video, app-open
// ad) the balls do not move and the game's scaled time does not advance, while the ad's own
// countdown runs on; what a reward does is seen after the ad closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/ads/AdServices.h"
#include "platform/present/Camera.h"
#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

class FrozenUnderAdTest : public DriverFixture {
 protected:
  Engine& engine() { return host_->engine(); }
  std::vector<double> Positions() {
    std::vector<double> out;
    const CommandAnswer state = Send(R"({"cmd":"state"})");
    for (const auto& b : state["balls"]) {
      out.push_back(b["x"]);
      out.push_back(b["y"]);
    }
    return out;
  }
  // Into "MainGame" without an app-open ad, with balls still falling.
  void FallingBalls() {
    ASSERT_EQ(IntoPlay(), "MainGame");
    Send(R"({"cmd":"spawn","tier":64,"x":-3,"y":2})");
    Send(R"({"cmd":"spawn","tier":8,"x":2,"y":4})");
    Send(R"({"cmd":"frames","n":3})");
  }
  // While an ad covers the game: 60 frames change no ball and no scaled time, but the ad's
  // clock (unscaled) moves on.
  void ExpectFrozenFor60Frames() {
    ASSERT_TRUE(engine().System<AdServices>().fullscreenAd().has_value());
    const std::vector<double> before = Positions();
    const double time = engine().time();
    const double unscaled = engine().unscaledTime();
    const double elapsed = engine().System<AdServices>().fullscreenAd()->elapsed;
    Send(R"({"cmd":"frames","n":60})");
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(engine().time(), time);
    EXPECT_GT(engine().unscaledTime(), unscaled + 0.9);
    ASSERT_TRUE(engine().System<AdServices>().fullscreenAd().has_value());
    EXPECT_GT(engine().System<AdServices>().fullscreenAd()->elapsed, elapsed + 0.9);
  }
  // After the ad closes the game goes on.
  void ExpectRunningAgain() {
    const std::vector<double> before = Positions();
    const double time = engine().time();
    Send(R"({"cmd":"frames","n":10})");
    EXPECT_NE(Positions(), before);
    EXPECT_GT(engine().time(), time);
  }
};

TEST_F(FrozenUnderAdTest, AnInterstitialHoldsTheGameUntilItCloses) {
  Ads("interstitial", "fill");
  FallingBalls();
  Send(R"({"cmd":"seconds","s":2.5})");
  Send(R"({"cmd":"spawn","tier":16,"x":0,"y":5})");
  ASSERT_TRUE(Ads("interstitial", "status")["ready"]);
  AdsManager::Instance->showIntertital();
  ASSERT_TRUE(Ads("interstitial", "status")["showing"]);
  ExpectFrozenFor60Frames();
  Ads("interstitial", "close");
  ExpectRunningAgain();
}

TEST_F(FrozenUnderAdTest, TheLoadingScreensAppOpenAdHoldsTheGameUntilItCloses) {
  Ads("appopen", "fill", "second");
  Send(R"({"cmd":"seconds","s":5})");
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame") << "the load does not wait on the ad";
  ASSERT_TRUE(Ads("appopen", "status", "second")["showing"]);
  Send(R"({"cmd":"spawn","tier":64,"x":-3,"y":2})");
  Send(R"({"cmd":"spawn","tier":8,"x":2,"y":4})");
  ExpectFrozenFor60Frames();
  Ads("appopen", "close", "second");
  Send(R"({"cmd":"frames","n":2})");  // the second network's close reaches the game through its dispatcher
  ExpectRunningAgain();
}

TEST_F(FrozenUnderAdTest, TheContinueEarnedUnderTheVideoIsSeenAfterItCloses) {
  Ads("rewarded", "fill");
  FallingBalls();
  Send(R"({"cmd":"seconds","s":3})");  // everything at rest, the video loaded
  LoseByDropping();
  ASSERT_TRUE(PanelShown("PanelLose"));
  const std::size_t balls = Balls();
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Vec3 rest = camera->transform().position();

  Send(R"({"cmd":"tap","path":"*/PanelLose/BtnContinue"})");
  ASSERT_TRUE(Ads("rewarded", "status")["showing"]);
  Ads("rewarded", "reward");
  Send(R"({"cmd":"frames","n":2})");
  EXPECT_TRUE(Logged("Rewarded ad received reward"));
  ExpectFrozenFor60Frames();
  EXPECT_TRUE(PanelShown("PanelLose")) << "nothing of the continue happens under the video";
  EXPECT_EQ(Balls(), balls);
  EXPECT_EQ(Camera::Main()->transform().position(), rest) << "no shake under the video";

  Ads("rewarded", "close");
  Send(R"({"cmd":"frames","n":2})");
  EXPECT_FALSE(PanelShown("PanelLose"));
  EXPECT_LT(Balls(), balls) << "the continue thinned the board after the close";
  EXPECT_NE(Camera::Main()->transform().position(), rest) << "the shake is on screen";
  Send(R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(Camera::Main()->transform().position(), rest) << "and over";
}

TEST_F(FrozenUnderAdTest, TheBonusBallEarnedUnderTheVideoDropsAfterItCloses) {
  Ads("rewarded", "fill");
  FallingBalls();  // its 64 marks that a 64 has existed, so the bonus is a 64
  Send(R"({"cmd":"seconds","s":3})");
  engine().Find("Canvas/PanelCongration")->SetActive(true);
  Send(R"({"cmd":"frames","n":2})");
  const std::size_t balls = Balls();
  Send(R"({"cmd":"tap","path":"*/PanelCongration/WatchAds"})");
  ASSERT_TRUE(Ads("rewarded", "status")["showing"]);
  Ads("rewarded", "reward");
  Send(R"({"cmd":"frames","n":30})");
  EXPECT_EQ(Balls(), balls) << "no bonus ball behind the video";
  Ads("rewarded", "close");
  Send(R"({"cmd":"frames","n":2})");
  ASSERT_EQ(Balls(), balls + 1);
  const CommandAnswer bonus = Send(R"({"cmd":"state"})")["balls"].back();
  EXPECT_EQ(bonus["tier"], 64);
  const double y = bonus["y"];
  Send(R"({"cmd":"frames","n":20})");
  const CommandAnswer later = Send(R"({"cmd":"state"})")["balls"].back();
  EXPECT_LT(static_cast<double>(later["y"]), y) << "and falls in sight";
}

}  // namespace
}  // namespace zv::testing
