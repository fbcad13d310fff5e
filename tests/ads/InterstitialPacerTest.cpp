// The interstitial pacer: the remote delay read when the play scene starts, and the scene
// controls' cap timer (the capping routine after a close is tests/ui/LoadingTest's).
#include <gtest/gtest.h>

#include "ads/InterstitialPacer.h"
#include "platform/services/Services.h"
#include "storage/GameData.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

TEST(DelayTextTest, OnlyDecimalIntegersParse) {
  int v = -1;
  EXPECT_TRUE(InterstitialPacer::ParseDelay("45", v));
  EXPECT_EQ(v, 45);
  EXPECT_TRUE(InterstitialPacer::ParseDelay("  -3 ", v));
  EXPECT_EQ(v, -3);
  EXPECT_TRUE(InterstitialPacer::ParseDelay("+7", v));
  EXPECT_EQ(v, 7);
  for (const char* bad : {"4.5", "", "abc", "12x", "99999999999", "+-5", "-+5", "++5", "--5", "+", "-"}) {
    EXPECT_FALSE(InterstitialPacer::ParseDelay(bad, v)) << bad;
    EXPECT_EQ(v, 7) << bad << " changes nothing";
  }
}

// A RootManager and an AdsSpy, as the loading scene leaves them, before "MainGame" starts.
class PacerTest : public GameFixture {
 protected:
  PacerTest() : GameFixture(1, nullptr), root(MakeRoot(*engine, true)), ads(MakeAdsSpy(*engine)) {}
  void StartPlay() {
    engine->LoadScene(kMainGameScene);
    Frames(1);
  }
  RootManager& root;
  AdsSpy& ads;
};

struct RemoteCase {
  const char* remote;  // the active "DelayInter", or null for none
  int stored;          // TimeInterAds once the play scene has started, from 7 before
};

class RemoteDelayTest : public PacerTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteDelayTest, ThePlaySceneStoresAWholeNumberAndKeepsTheDelayOtherwise) {
  GameData::SetTimeInterAds(7);
  if (const char* text = GetParam().remote)
    engine->System<Services>().remoteConfig().SetDefaults({{"DelayInter", std::string(text)}});
  StartPlay();
  EXPECT_EQ(GameData::TimeInterAds(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, RemoteDelayTest,
                         ::testing::Values(RemoteCase{"45", 45}, RemoteCase{" 30 ", 30}, RemoteCase{"4.5", 7},
                                           RemoteCase{"", 7}, RemoteCase{nullptr, 7}));

struct ControlCase {
  int timeInterAds;
  double reopensAfter;  // seconds after CapInter; < 0: never
};

class ControlCapTest : public PacerTest, public ::testing::WithParamInterface<ControlCase> {};

// The scene controls' timer counts from 0: one second sooner than the capping routine after a
// close, and it asks for no interstitial load.
TEST_P(ControlCapTest, TheCapReopensTimeInterAdsMinusOneSecondLaterWithoutALoad) {
  const ControlCase c = GetParam();
  StartPlay();
  GameData::SetTimeInterAds(c.timeInterAds);
  const int loads = ads.Count("LoadInter");
  const double start = engine->time();
  GameController::Instance().CapInter();
  if (c.reopensAfter == 0) {
    EXPECT_TRUE(root.isCapInter);
  } else {
    const double end = c.reopensAfter > 0 ? c.reopensAfter : 30;
    while (engine->time() - start < end - 0.05) {
      ASSERT_FALSE(root.isCapInter) << "at " << engine->time() - start << " s";
      Frames(1);
    }
    Frames(6);
    EXPECT_EQ(root.isCapInter, c.reopensAfter > 0);
  }
  Frames(120);
  EXPECT_EQ(ads.Count("LoadInter"), loads);
}

INSTANTIATE_TEST_SUITE_P(Delays, ControlCapTest,
                         ::testing::Values(ControlCase{5, 4}, ControlCase{2, 1}, ControlCase{1, 0},
                                           ControlCase{0, -1}));

}  // namespace
}  // namespace zv::testing
