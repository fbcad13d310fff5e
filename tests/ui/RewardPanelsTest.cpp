// The milestone and reward panels: which bonus ball the congratulation panel offers, and
// what each offer grants with ads off and through a video with ads on.
#include <gtest/gtest.h>

#include <array>

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/present/Animator.h"
#include "storage/GameData.h"
#include "ui/PanelCongration.h"
#include "ui/PanelGemNext.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// Opens the reward panels, answers them by tap and checks what reaches the board, the dropper or
// the ad spy. The template parameter sets RootManager's ads flag before the scene loads: with ads
// off a confirmed offer is granted at once, with ads on it waits until the test calls the
// completion kept in `ads->reward`. The congratulation panel draws its reward when it is
// activated, so the milestone flags must be set before Open, and a panel must be hidden before it
// can draw again.
template <bool ShowAds>
class RewardPanels : public PanelTest {
 protected:
  RewardPanels() : PanelTest(ShowAds) {}

  PanelCongration& congra() {
    return *engine->Find("Canvas/PanelCongration")->GetComponent<PanelCongration>();
  }
  // Writes all four flags each time, so that none keeps a value from before the call.
  void SetFlags(bool n64, bool n128, bool n256, bool n512) {
    GameData::SetN64(n64);
    GameData::SetN128(n128);
    GameData::SetN256(n256);
    GameData::SetN512(n512);
  }
  // The reward pictures shown now, by tier.
  std::vector<int> Pictures() {
    std::vector<int> shown;
    // Tiers are tried in ascending order, so the result can be compared directly with a plain
    // vector.
    for (int tier : {64, 128, 256, 512})
      if (Shown("Canvas/PanelCongration/m" + std::to_string(tier))) shown.push_back(tier);
    return shown;
  }
  // Tags of the reward balls dropped so far (not children of the controller).
  std::vector<std::string> Rewards() {
    std::vector<std::string> tags;
    // Entries may refer to balls already gone or about to be destroyed, so both are skipped before
    // the parent is looked at.
    for (const ObjectRef& r : game().listObject)
      if (const SceneObject* o = r.get(); o && !o->destroyPending() && o->parent() == nullptr)
        tags.push_back(o->tag());
    return tags;
  }
};

using RewardPanelsAdsOff = RewardPanels<false>;
using RewardPanelsAdsOn = RewardPanels<true>;

TEST_F(RewardPanelsAdsOff, WithOnlyN64TheRewardIsAlwaysA64) {
  SetFlags(true, false, false, false);
  // The draw is random, so one opening could give a 64 by luck; twenty in a row make that
  // unlikely.
  for (int i = 0; i < 20; ++i) {
    Open("PanelCongration");
    EXPECT_EQ(congra().ran, 1);
    EXPECT_EQ(Pictures(), std::vector<int>{64});
    engine->Find("Canvas/PanelCongration")->SetActive(false);
  }
  Open("PanelCongration");
  Tap("*/PanelCongration/WatchAds");
  EXPECT_FALSE(Shown("Canvas/PanelCongration"));
  EXPECT_EQ(Rewards(), std::vector<std::string>{"Ball64"});
}

TEST_F(RewardPanelsAdsOff, WithAllFourFlagsEachRewardComesAboutAQuarterOfTheTime) {
  SetFlags(true, true, true, true);
  // Indexed directly by `ran`, which runs from 1 to 4; slot 0 stays unused.
  std::array<int, 5> seen{};
  constexpr int kDraws = 800;
  for (int i = 0; i < kDraws; ++i) {
    Open("PanelCongration");
    // These are assertions and not expectations because `ran` is used as an array index right
    // after.
    ASSERT_GE(congra().ran, 1);
    ASSERT_LE(congra().ran, 4);
    ++seen[static_cast<std::size_t>(congra().ran)];
    ASSERT_EQ(Pictures().size(), 1u);
    engine->Find("Canvas/PanelCongration")->SetActive(false);
  }
  // An even draw gives about 200 of 800 to each reward. The tolerance of 0.06 is 48 draws, so 152
  // to 248 pass, nearly four standard deviations either way.
  for (int r = 1; r <= 4; ++r)
    EXPECT_NEAR(seen[static_cast<std::size_t>(r)] / double(kDraws), 0.25, 0.06) << r;
}

TEST_F(RewardPanelsAdsOff, TheRewardNeverExceedsTheLargestTierSeen) {
  SetFlags(true, true, false, false);
  std::array<int, 5> seen{};
  for (int i = 0; i < 100; ++i) {
    Open("PanelCongration");
    ++seen[static_cast<std::size_t>(congra().ran)];
    engine->Find("Canvas/PanelCongration")->SetActive(false);
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
  // Rewards 3 and 4 stand for 256 and 512, whose flags are off, so they must not come up in any of
  // the 100 draws.
  EXPECT_EQ(seen[3] + seen[4], 0);
}

TEST_F(RewardPanelsAdsOff, WithNoFlagThereIsNoPictureAndNoGrant) {
  SetFlags(false, false, false, false);
  Open("PanelCongration");
  EXPECT_TRUE(Pictures().empty());
  // A `ran` of 0 means no reward was drawn; the button must then still close the panel, without
  // dropping a ball.
  EXPECT_EQ(congra().ran, 0);
  Tap("*/PanelCongration/WatchAds");
  EXPECT_FALSE(Shown("Canvas/PanelCongration"));
  EXPECT_TRUE(Rewards().empty());
}

TEST_F(RewardPanelsAdsOff, DecliningTheCongratulationAsksForAnInterstitial) {
  Open("PanelCongration");
  Tap("*/PanelCongration/BtnExit");
  EXPECT_FALSE(Shown("Canvas/PanelCongration"));
  // The panel makes this request even with isShowAds off; the spy counts requests and shows
  // nothing.
  EXPECT_EQ(ads->Count("showIntertital"), 1);
  EXPECT_EQ(ads->Count("ShowVideoReward"), 0);
}

TEST_F(RewardPanelsAdsOff, TheSwapOfferHandsTheDropperABallOfThePreviewedTier) {
  // `numberBall` is the previewed tier, and the granted ball takes its tag from it: 16 gives
  // "Ball16".
  game().run.numberBall = 16;
  Tap("*/BtnGemNext");
  Tap("*/PanelGemNext/BtnConfirm");
  EXPECT_FALSE(Shown("Canvas/PanelGemNext"));
  ASSERT_TRUE(player().ballSpawn);
  EXPECT_EQ(player().ballSpawn->tag(), "Ball16");
  EXPECT_EQ(ads->Count("ShowVideoReward"), 0);
}

TEST_F(RewardPanelsAdsOff, TheShakeOfferBouncesTheBoardForOneSecond) {
  Tap("*/BtnRung");
  Tap("*/PanelRewardConfim/BtnConfirm");
  EXPECT_FALSE(Shown("Canvas/PanelRewardConfim"));
  EXPECT_EQ(game().scene.anim->currentState(), "Bound");
  EXPECT_FLOAT_EQ(game().scene.anim->speed, 4);
  // The lose trigger is off while the board bounces, so balls thrown upwards cannot end the game.
  EXPECT_FALSE(game().scene.objLose->activeSelf());
  Seconds(1.0);
  EXPECT_FLOAT_EQ(game().scene.anim->speed, 0);
}

TEST_F(RewardPanelsAdsOff, CancellingAnOfferAsksForAnInterstitialAndGrantsNothing) {
  for (const char* panel : {"PanelGemNext", "PanelRewardConfim"}) {
    Open(panel);
    Tap(std::string("*/") + panel + "/BtnCancel");
    EXPECT_FALSE(Shown(std::string("Canvas/") + panel));
  }
  // One request for each of the two cancelled panels.
  EXPECT_EQ(ads->Count("showIntertital"), 2);
  EXPECT_EQ(game().scene.anim->currentState(), "");
  ASSERT_TRUE(player().ballSpawn);
  // The dropper still holds the ball it started with, so cancelling the swap changed nothing.
  EXPECT_EQ(player().ballSpawn->tag(), "Ball2");
}

TEST_F(RewardPanelsAdsOn, OffersGrantOnlyWhenTheVideoPaysOut) {
  SetFlags(true, false, false, false);
  Open("PanelCongration");
  Tap("*/PanelCongration/WatchAds");
  ASSERT_EQ(ads->Count("ShowVideoReward"), 1);
  // A video that does not pay out leaves the panel open and the offer standing.
  ads->reward(false);
  EXPECT_TRUE(Shown("Canvas/PanelCongration"));
  EXPECT_TRUE(Rewards().empty());
  // The spy keeps the completion after a call, so the same one can be answered again, this time
  // with a payout.
  ads->reward(true);
  EXPECT_FALSE(Shown("Canvas/PanelCongration"));
  EXPECT_EQ(Rewards(), std::vector<std::string>{"Ball64"});
  EXPECT_EQ(ads->Count("LoadRewardedAd"), 1);

  game().run.numberBall = 8;
  Open("PanelGemNext");
  Tap("*/PanelGemNext/BtnConfirm");
  EXPECT_TRUE(Shown("Canvas/PanelGemNext"));
  EXPECT_EQ(player().ballSpawn->tag(), "Ball2");
  // Confirming the swap replaced the stored completion, so this call pays out the swap and not the
  // congratulation again.
  ads->reward(true);
  EXPECT_FALSE(Shown("Canvas/PanelGemNext"));
  EXPECT_EQ(player().ballSpawn->tag(), "Ball8");
}

}  // namespace
}  // namespace zv::testing
