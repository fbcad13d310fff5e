// What outlives a launch and what does not: the outside world is applied to each new engine,
// while clearing an engine drops every pending load, posted work and listener of the old app.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "platform/ads/AdWorld.h"
#include "support/Frames.h"

namespace zv {
namespace {

TEST(AdWorld, ReachabilityAndFillCarryOverToTheNextLaunch) {
  Log::SetEcho(false);
  AdWorld world;
  {
    Engine first;
    world.SetOnline(first, false);
    world.SetFill(first, AdNetwork::Mediation, AdFormat::Rewarded, FillMode::NoFill);
    EXPECT_FALSE(first.application().internetReachable());
  }
  Engine second;  // a relaunch: a new engine, then the launch hooks
  EXPECT_TRUE(second.application().internetReachable());
  world.ApplyTo(second);
  EXPECT_FALSE(second.application().internetReachable());
  world.SetOnline(second, true);

  AdServices& ads = second.System<AdServices>();
  ads.Configure(testing::TestAdConfig());
  std::string got;
  ads.mediation().rewarded.loadFailed.Add([&](const std::string&, const AdError& e) { got = e.codeName(); });
  ads.mediation().LoadRewardedAd(ads.config().mediation.rewarded.id);
  zv::testing::Frames(second, 4, testing::kFrame);
  EXPECT_EQ(got, "NoFill");
}

TEST(AdWorld, ClearingTheEngineDropsWhatTheOldAppLeftPending) {
  Log::SetEcho(false);
  Engine engine;
  AdServices& ads = engine.System<AdServices>();
  ads.Configure(testing::TestAdConfig());
  int calls = 0;
  ads.mediation().interstitial.loaded.Add([&](const std::string&, const AdInfo&) { ++calls; });
  ads.mediation().LoadInterstitial(ads.config().mediation.interstitial.id);
  ads.secondNetwork().Initialize([&](const InitializationStatus&) { ++calls; });
  ads.secondNetwork().RunOnMainThread([&] { ++calls; });
  engine.Clear();
  zv::testing::Frames(engine, 8, testing::kFrame);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ads.fullscreenAd());
}

}  // namespace
}  // namespace zv
