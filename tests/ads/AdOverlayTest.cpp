// The ads on screen: a full-screen ad covers the game with a labelled test ad, its countdown
// and then its close button; a rewarded one says when the reward is earned.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/present/Button.h"
#include "platform/present/Canvas.h"
#include "platform/present/Graphic.h"
#include "platform/present/Text.h"

namespace zv::testing {
namespace {

class AdOverlayTest : public AdsFixture {
 public:
  std::string TextOf(const std::string& path) {
    const SceneObject* o = engine->Find(path);
    const Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Ends in a slash, so that a child's name can be appended directly.
  static constexpr const char* kCard = "AdsManager/AdsCanvas/FullscreenAd/SafeArea/Card/";
};

TEST_F(AdOverlayTest, AnInterstitialCoversTheGameWithACountdownThenACloseButtonThatClosesIt) {
  Launch();
  const SceneObject* canvas = engine->Find("AdsManager/AdsCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->GetComponent<Canvas>()->sortingOrder(), 0) << "drawn over the scenes' interfaces";

  manager().showIntertital();
  Frames(1);
  ASSERT_TRUE(Active("AdsManager/AdsCanvas/FullscreenAd"));
  EXPECT_TRUE(engine->Find("AdsManager/AdsCanvas/FullscreenAd")->GetComponent<Graphic>()->raycastTarget)
      << "it takes the touches meant for the game";
  EXPECT_EQ(TextOf(std::string(kCard) + "Title"), "Test ad");
  EXPECT_EQ(TextOf(std::string(kCard) + "Detail"), "Mediation network · Interstitial");
  EXPECT_EQ(TextOf(std::string(kCard) + "Unit"), "Unit " + ads->config().mediation.interstitial.id);
  const double closeAfter = ads->config().mediation.interstitial.closeAfter;
  // A frame has already run, so up to 1/60 s may be gone, yet the label must still show the full
  // whole number: a closeAfter of 5 reads "Close in 5 s".
  EXPECT_EQ(TextOf(std::string(kCard) + "Countdown"), "Close in " + std::to_string(int(closeAfter)) + " s");
  EXPECT_FALSE(Active("*/BtnCloseAd"));
  EXPECT_FALSE(Active(std::string(kCard) + "Reward"));

  // Comes on top of the frame above, so the ad has been up slightly longer than closeAfter when
  // the button is checked.
  Seconds(closeAfter);
  ASSERT_TRUE(Active("*/BtnCloseAd"));
  // rfind from position 0 is a starts-with test; the seconds that follow are left open.
  EXPECT_EQ(TextOf(std::string(kCard) + "Countdown").rfind("Ad ends in ", 0), 0u);
  ASSERT_TRUE(engine->Find("*/BtnCloseAd")->GetComponent<Button>()->Click());
  // The service drops the ad within the click itself, while the overlay object is checked only
  // after a frame has let it follow.
  EXPECT_FALSE(ads->fullscreenAd());
  Frames(1);
  EXPECT_FALSE(Active("AdsManager/AdsCanvas/FullscreenAd"));
  EXPECT_FALSE(root().isCapInter) << "the close reached the game as the SDK's hidden notification";
}

TEST_F(AdOverlayTest, ARewardedVideoSaysWhenTheRewardIsEarned) {
  Launch();
  Completion done;
  manager().ShowVideoReward(done.Fn());
  Frames(1);
  EXPECT_EQ(TextOf(std::string(kCard) + "Detail"), "Mediation network · Rewarded video");
  const double rewardAfter = ads->config().mediation.rewarded.rewardAfter;
  EXPECT_EQ(TextOf(std::string(kCard) + "Reward"), "Reward in " + std::to_string(int(rewardAfter)) + " s");
  // The extra 0.1 s carries the clock past the threshold, so rounding in the summed frame times
  // cannot leave the reward a frame short.
  Seconds(rewardAfter + 0.1);
  EXPECT_EQ(TextOf(std::string(kCard) + "Reward"), "Reward earned");
  // Comparing the whole list also proves that the completion ran exactly once.
  EXPECT_EQ(*done.values, std::vector<bool>{true}) << "the video on screen earned it by itself";
}

TEST_F(AdOverlayTest, TheLoadingOverlayAndItsXButtonAreInterfaceObjectsOverTheGame) {
  // Set before Launch so that the first load already finds no video; with one ready, the request
  // would not have to wait behind the overlay.
  Fill(AdNetwork::Mediation, AdFormat::Rewarded, false);
  Launch();
  manager().ShowVideoReward([](bool) {});
  Frames(1);
  ASSERT_TRUE(Active("*/LoadingAds"));
  EXPECT_TRUE(engine->Find("*/LoadingAds")->GetComponent<Graphic>()->raycastTarget);
  EXPECT_EQ(TextOf("*/LoadingAds/SafeArea/Text"), "Loading video…");
  ASSERT_TRUE(engine->Find("*/btn_X_ads")->GetComponent<Button>()->Click());
  // No frame runs after the click, so the button's handler itself must hide the overlay.
  EXPECT_FALSE(Active("*/LoadingAds"));
}

}  // namespace
}  // namespace zv::testing
