// The local mediation SDK as the game meets it: load latency and fill, offline, the show
// sequence and its revenue record, rewarded grants, display failures, banner impressions.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "support/Frames.h"

namespace zv {
namespace {

using testing::AdFixture;
using testing::ErrorsSince;
using testing::kFrame;

// Time is counted in frames of 0.25 s, so a latency of 1 s is Frames(4). Listeners append to log
// and revenues while frames run, and a test compares the whole log, which checks order and absence
// as well as presence. Clear it between steps whose notifications should not mix.
class MediationSdkTest : public AdFixture {
 protected:
  // Records every full-screen notification of `events` as "name" (with the error code name
  // or the revenue where there is one), checking each arrives on the main thread.
  void Record(MediationSdk::FullscreenNotifications& events) {
    // Each listener keeps its own copy of this lambda, because the local one is gone when Record
    // returns while the listeners stay registered. It holds only the fixture pointer.
    auto note = [this](std::string what) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << what;
      log.push_back(std::move(what));
    };
    events.loaded.Add([note](const std::string&, const AdInfo&) { note("loaded"); });
    events.loadFailed.Add(
        [note](const std::string&, const AdError& e) { note(std::string("loadFailed:") + e.codeName()); });
    events.displayed.Add([note](const std::string&, const AdInfo&) { note("displayed"); });
    events.displayFailed.Add([note](const std::string&, const AdError& e, const AdInfo&) {
      note(std::string("displayFailed:") + e.codeName());
    });
    events.hidden.Add([note](const std::string&, const AdInfo&) { note("hidden"); });
    // Writes to both lists in the same call, so with one recorded format the nth "revenue" in log
    // belongs to the nth entry of revenues.
    events.revenuePaid.Add([note, this](const std::string&, const AdInfo& info) {
      note("revenue");
      revenues.push_back(info);
    });
  }
  // Both units have a latency of 1 s, so four frames serve the two loads together. The log is
  // cleared last so that tests start without the "loaded" entries. A failed ASSERT leaves only
  // this helper, not the calling test, and then the log is not cleared.
  void LoadBoth() {
    sdk().LoadInterstitial(inter);
    sdk().LoadRewardedAd(video);
    Frames(4);
    ASSERT_TRUE(sdk().IsInterstitialReady(inter));
    ASSERT_TRUE(sdk().IsRewardedAdReady(video));
    log.clear();
  }

  std::vector<std::string> log;
  std::vector<AdInfo> revenues;
  // Read through cfg() during construction, which works because the base class constructor has
  // already applied the test configuration.
  const std::string inter = cfg().mediation.interstitial.id;
  const std::string video = cfg().mediation.rewarded.id;
};

TEST_F(MediationSdkTest, LoadAnswersAfterItsLatencyAndReadinessChangesWithTheNotification) {
  Record(sdk().interstitial);
  std::int64_t loadedFrame = 0;
  // A second listener beside the recording one. It asks for readiness from inside the
  // notification, so the state must change before listeners are told, letting a game show the ad
  // straight from its handler.
  sdk().interstitial.loaded.Add([&](const std::string& id, const AdInfo& info) {
    loadedFrame = engine.frameCount();
    EXPECT_EQ(id, inter);
    EXPECT_EQ(info.networkName, "Alpha Net");
    EXPECT_TRUE(sdk().IsInterstitialReady(inter));
  });
  sdk().LoadInterstitial(inter);  // latency 1 s: four frames
  Frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(sdk().IsInterstitialReady(inter));
  Frames(1);
  EXPECT_EQ(loadedFrame, 4);
  sdk().LoadInterstitial(inter);  // already loaded: ignored
  // Eight frames are twice the latency, so a second load, had it been accepted, would have added
  // another "loaded" by now.
  Frames(8);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded"}));
}

// Fill rates, the outside world's fill/no-fill and the device going offline, each on a
// fresh engine so that nothing carries over.
TEST(MediationFill, OutcomeFollowsFillRateOverrideAndReachability) {
  struct Case {
    double fillRate;
    FillMode mode;
    bool online;
    const char* expected;  // what the load reports
  };
  // The mode outranks the fill rate: rate 0 with Fill loads, rate 1 with NoFill does not. Being
  // offline outranks both, as the last case shows with rate 1 and Fill.
  const Case cases[] = {
      {1, FillMode::Configured, true, "loaded"}, {0, FillMode::Configured, true, "NoFill"},
      {0, FillMode::Fill, true, "loaded"},       {1, FillMode::NoFill, true, "NoFill"},
      {1, FillMode::Fill, false, "NoNetwork"},
  };
  Log::SetEcho(false);
  for (const Case& c : cases) {
    Engine engine;
    AdServices& ads = engine.System<AdServices>();
    AdConfig config = testing::TestAdConfig();
    config.mediation.rewarded.fillRate = c.fillRate;
    ads.Configure(config);
    ads.SetFill(AdNetwork::Mediation, AdFormat::Rewarded, c.mode);
    engine.application().SetInternetReachable(c.online);
    // Stays empty if neither notification comes, so a load that never answers fails the comparison
    // too.
    std::string got;
    ads.mediation().rewarded.loaded.Add([&](const std::string&, const AdInfo&) { got = "loaded"; });
    ads.mediation().rewarded.loadFailed.Add(
        [&](const std::string&, const AdError& e) { got = e.codeName(); });
    ads.mediation().LoadRewardedAd(config.mediation.rewarded.id);
    zv::testing::Frames(engine, 4, kFrame);
    EXPECT_EQ(got, c.expected) << "fill rate " << c.fillRate << ", online " << c.online;
    EXPECT_EQ(ads.Status(AdNetwork::Mediation, AdFormat::Rewarded).ready, got == "loaded");
  }
}

// A partial fill rate draws from the ads' own generator: the same seed gives the same
// outcomes, and the game's generator is left where it was.
TEST(MediationFill, PartialFillRateIsRepeatableAndLeavesTheGameGeneratorAlone) {
  Log::SetEcho(false);
  // Plays 24 rounds on a new engine and returns one character for each answered load, 'F' for
  // filled and '-' for not. A round is a load, four frames for its 1 s latency, a show if the ad
  // is ready, and one frame in which it is displayed and closed.
  auto run = [](std::uint64_t seed) {
    EngineConfig ec;
    ec.seed = seed;
    Engine engine(ec);
    AdServices& ads = engine.System<AdServices>();
    AdConfig config = testing::TestAdConfig();
    config.mediation.interstitial.fillRate = 0.5;
    ads.Configure(config);
    std::string outcomes;
    ads.mediation().interstitial.loaded.Add([&](const std::string&, const AdInfo&) { outcomes += 'F'; });
    ads.mediation().interstitial.loadFailed.Add([&](const std::string&, const AdError&) { outcomes += '-'; });
    // Closing here frees the screen for the next round. Otherwise the next show would be refused
    // as AlreadyShowing, that ad would stay loaded, and the loads after it would be ignored, so
    // the string would stop growing.
    ads.mediation().interstitial.displayed.Add([&](const std::string&, const AdInfo&) {
      ads.CloseAd(AdNetwork::Mediation, AdFormat::Interstitial);
    });
    for (int i = 0; i < 24; ++i) {
      ads.mediation().LoadInterstitial(config.mediation.interstitial.id);
      zv::testing::Frames(engine, 4, kFrame);
      if (ads.mediation().IsInterstitialReady(config.mediation.interstitial.id))
        ads.mediation().ShowInterstitial(config.mediation.interstitial.id);
      zv::testing::Frames(engine, 1, kFrame);
    }
    // A new generator with the same seed gives its first number. The engine's generator must give
    // the same one, which it could not if any of the 24 loads had drawn from it.
    Random fresh(seed);
    EXPECT_EQ(engine.random().NextU32(), fresh.NextU32());
    return outcomes;
  };
  const std::string first = run(7);
  EXPECT_EQ(first, run(7));
  // Both outcomes must occur, or the repeatability check would also pass for a rate treated as 0
  // or 1. With a fair half, 24 equal outcomes have a chance of about one in eight million.
  EXPECT_NE(first.find('F'), std::string::npos);
  EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(MediationSdkTest, ShowDisplaysThenCloseHidesInOrderWithTheRevenueRecord) {
  Record(sdk().interstitial);
  LoadBoth();
  sdk().ShowInterstitial(inter, "menu");
  // The show takes effect in two steps: readiness and the full-screen view change inside the call,
  // while the listeners hear of it in the next frame.
  EXPECT_FALSE(sdk().IsInterstitialReady(inter));
  EXPECT_TRUE(log.empty());  // nothing inside the call
  std::optional<FullscreenAdView> view = ads.fullscreenAd();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->unitId, inter);
  EXPECT_EQ(view->network, AdNetwork::Mediation);
  EXPECT_FALSE(view->closeShown());
  EXPECT_DOUBLE_EQ(view->secondsBeforeClose(), 2.0);

  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "revenue"}));
  ASSERT_EQ(revenues.size(), 1u);
  EXPECT_EQ(revenues[0].adUnitId, inter);
  EXPECT_EQ(revenues[0].adFormat, "INTER");
  EXPECT_EQ(revenues[0].networkName, "Alpha Net");
  EXPECT_EQ(revenues[0].placement, "menu");
  EXPECT_DOUBLE_EQ(revenues[0].revenue, 0.012);

  // An additional payment while the ad is on screen. It must appear as a second "revenue" before
  // "hidden", with its own amount of 0.5 in place of the configured 0.012.
  EXPECT_TRUE(ads.ReportRevenue(AdNetwork::Mediation, AdFormat::Interstitial, 0.5));
  // With the frame already run this makes eight, and 8 x 0.25 s reaches the closeAfter of 2 s.
  Frames(7);  // 2 s after the show
  EXPECT_TRUE(ads.fullscreenAd()->closeShown());
  EXPECT_TRUE(ads.Status(AdNetwork::Mediation, AdFormat::Interstitial).showing);
  EXPECT_FALSE(ads.CloseAd(AdNetwork::Mediation, AdFormat::Rewarded));  // not the ad on screen
  EXPECT_TRUE(ads.CloseAd(AdNetwork::Mediation, AdFormat::Interstitial));
  // The screen is free as soon as CloseAd returns, though "hidden" is only reported in the next
  // frame.
  EXPECT_FALSE(ads.fullscreenAd());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"displayed", "revenue", "revenue", "hidden"}));
  EXPECT_DOUBLE_EQ(revenues.at(1).revenue, 0.5);
}

TEST_F(MediationSdkTest, RewardedVideoGrantsAtItsTimeOrWhenTheUserEarnsItOnce) {
  LoadBoth();
  std::vector<std::int64_t> grants;
  sdk().rewarded.receivedReward.Add([&](const std::string& id, const AdReward& r, const AdInfo& info) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(id, video);
    EXPECT_EQ(info.adUnitId, video);
    EXPECT_EQ(r.amount, 1);
    grants.push_back(engine.frameCount());
  });
  // The grant is due 3 s after the show, which is 12 frames: shown at frame 4, it must come at
  // frame 16 and not at 15.
  const std::int64_t shownAt = engine.frameCount();
  sdk().ShowRewardedAd(video);
  Frames(11);
  EXPECT_TRUE(grants.empty());
  EXPECT_FALSE(ads.fullscreenAd()->rewardEarned);
  Frames(1);  // 3 s on screen
  EXPECT_EQ(grants, (std::vector<std::int64_t>{shownAt + 12}));
  EXPECT_TRUE(ads.fullscreenAd()->rewardEarned);
  EXPECT_FALSE(ads.EarnReward(AdNetwork::Mediation, AdFormat::Rewarded));  // once only
  ads.CloseAd(AdNetwork::Mediation, AdFormat::Rewarded);

  // Earned by the user's action before its time: the next frame, and not again later.
  sdk().LoadRewardedAd(video);
  Frames(5);
  sdk().ShowRewardedAd(video);
  Frames(1);
  EXPECT_TRUE(ads.EarnReward(AdNetwork::Mediation, AdFormat::Rewarded));
  Frames(1);
  EXPECT_EQ(grants.size(), 2u);
  // Twenty more frames pass the 3 s mark of this second video, where the timed grant would have
  // come if the early one had not replaced it.
  Frames(20);
  EXPECT_EQ(grants.size(), 2u);
}

TEST_F(MediationSdkTest, DisplayFailuresReportTheirCodeAndNoDisplay) {
  Record(sdk().interstitial);
  Record(sdk().rewarded);
  LoadBoth();
  sdk().ShowInterstitial(inter);
  // Called before any frame has run, so neither "displayed" nor "revenue" has been reported, and
  // the failure is the only entry.
  EXPECT_TRUE(ads.FailDisplay(AdNetwork::Mediation, AdFormat::Interstitial));
  EXPECT_FALSE(ads.fullscreenAd());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"displayFailed:DisplayFailed"}));

  log.clear();
  sdk().ShowInterstitial(inter);  // the failed ad was used up
  // The refused interstitial does not occupy the screen, so the video shown right after it is
  // displayed. Entries follow the order of the two calls.
  sdk().ShowRewardedAd(video);
  Frames(1);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "displayFailed:NotReady");
  EXPECT_EQ(log[1], "displayed");
  EXPECT_EQ(log[2], "revenue");
  sdk().LoadInterstitial(inter);
  Frames(4);
  log.clear();
  sdk().ShowInterstitial(inter);  // the rewarded video still covers the screen
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"displayFailed:AlreadyShowing"}));
  // A refusal because the screen is taken keeps the ad for a later show, whereas the failed
  // display above used it up.
  EXPECT_TRUE(sdk().IsInterstitialReady(inter));
}

TEST_F(MediationSdkTest, BannerLoadsOnCreationReportsEachImpressionAndRefreshes) {
  const std::string banner = cfg().mediation.banner.id;
  std::vector<std::string> seen;
  sdk().banner.loaded.Add([&](const std::string&, const AdInfo&) { seen.push_back("loaded"); });
  sdk().banner.revenuePaid.Add([&](const std::string&, const AdInfo& info) {
    seen.push_back("revenue");
    EXPECT_EQ(info.adFormat, "BANNER");
    EXPECT_DOUBLE_EQ(info.revenue, 0.0012);
  });
  sdk().ShowBanner(banner);  // before creation: applies once created
  // Twice the banner's latency of 0.5 s, so the empty list shows that ShowBanner alone starts no
  // load.
  Frames(4);
  EXPECT_TRUE(seen.empty());
  sdk().CreateBanner(banner, AdViewPosition::BottomCenter);
  sdk().SetBannerBackgroundColor(banner, Color::Black());
  Frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "revenue"}));
  const AdViewState view = ads.adView(AdFormat::Banner);
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.position, AdViewPosition::BottomCenter);
  EXPECT_EQ(view.background, Color::Black());

  sdk().HideBanner(banner);
  EXPECT_FALSE(ads.Status(AdNetwork::Mediation, AdFormat::Banner).showing);
  // 22 frames are 5.5 s: 5 s until the refresh and 0.5 s for its load. The third entry is "loaded"
  // without a "revenue", since an impression needs a visible banner.
  Frames(22);  // the 5 s refresh and its load: a new creative, unseen while hidden
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "revenue", "loaded"}));
  sdk().ShowBanner(banner);
  Frames(1);
  EXPECT_EQ(seen.back(), "revenue");
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MediationSdkTest, InitialisationNeedsTheKeyAndCompletesAfterItsLatency) {
  int initialised = 0;
  sdk().sdkInitialized.Add([&] { ++initialised; });
  const std::int64_t mark = Log::Next();
  sdk().InitializeSdk();
  // Twice the latency of 0.5 s, so a late completion would show. The attempt without a key must
  // log exactly one error and must not block the later one.
  Frames(4);
  EXPECT_EQ(initialised, 0);
  EXPECT_EQ(ErrorsSince(mark).size(), 1u);
  // The configuration holds the key, but the SDK does not take it from there: the caller has to
  // hand it over before InitializeSdk.
  sdk().SetSdkKey(cfg().mediation.sdkKey);
  sdk().InitializeSdk();
  Frames(1);
  EXPECT_EQ(initialised, 0);
  Frames(1);
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(sdk().IsInitialized());
}

}  // namespace
}  // namespace zv
