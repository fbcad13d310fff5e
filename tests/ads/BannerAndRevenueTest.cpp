// Start-up, the banner and MRec switches (ads off, offline), the focus line, a later scene's
// duplicates, and the revenue report every mediation unit feeds.
#include <gtest/gtest.h>

#include <stdexcept>

#include "AdsFixture.h"
#include "ads/AdOverlay.h"
#include "platform/engine/OrderedJson.h"

namespace zv::testing {
namespace {

// The two helpers read the ad service's own view, while Active looks at the game's AdsCanvas
// objects, so a test can check both sides of one switch.
class BannerTest : public AdsFixture {
 public:
  explicit BannerTest(AdsSetup setup = {}) : AdsFixture(setup) {}
  bool BannerDrawn() { return ads->adView(AdFormat::Banner).visible; }
  bool MRecDrawn() { return ads->adView(AdFormat::MRec).visible; }
};

// The setup is captured by value in the boot scene's builder, so showAds is already false on
// RootManager when Launch builds the scene.
class BannerAdsOff : public BannerTest {
 public:
  BannerAdsOff() : BannerTest({.showAds = false}) {}
};

TEST_F(BannerAdsOff, NoBannerOrMRecEverShowsWhileTheSdkStillInitialisesAndLoadsEveryUnit) {
  // Taken before Launch, because the initialisation line counted below is logged while launching.
  const std::int64_t mark = Mark();
  Launch();
  // Three rounds of 20 frames, each asking once for the MRec and once for the banner, so both
  // switches are refused repeatedly and not just on the first call.
  for (int i = 0; i < 3; ++i) {  // panels opening and closing
    manager().HideBanner();
    manager().ShowMRec();
    Frames(10);
    manager().showBanner();
    manager().HideMRec();
    Frames(10);
  }
  EXPECT_FALSE(BannerDrawn());
  EXPECT_FALSE(MRecDrawn());
  EXPECT_FALSE(Active("*/AdsCanvas/Banner"));
  EXPECT_FALSE(Active("*/AdsCanvas/MRec"));
  EXPECT_EQ(Count(mark, "MAX SDK Initialized"), 1);
  // Loading does not depend on the ads switch: each unit holds a filled ad although none may be
  // shown.
  for (AdFormat format : {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial, AdFormat::Rewarded})
    EXPECT_TRUE(Status(kMediation, format).ready) << AdFormatKey(format);
  // Events reads from the start of the log here, so an impression during launch would fail this
  // too.
  EXPECT_TRUE(Events(EventStream::Analytics).empty()) << "nothing shown, so no impression";
}

TEST_F(BannerTest, TheBannerAndTheMRecTakeTurnsAtTheBottomAndAreDrawnThere) {
  Launch();
  manager().showBanner();
  Frames(1);
  EXPECT_TRUE(BannerDrawn());
  EXPECT_TRUE(Active("*/AdsCanvas/Banner"));
  EXPECT_EQ(ads->adView(AdFormat::Banner).position, AdViewPosition::BottomCenter);
  EXPECT_EQ(ads->adView(AdFormat::Banner).background, Color::Black());
  manager().HideBanner();
  manager().ShowMRec();
  Frames(1);
  EXPECT_FALSE(Active("*/AdsCanvas/Banner"));
  EXPECT_TRUE(Active("*/AdsCanvas/MRec"));
  EXPECT_EQ(ads->adView(AdFormat::MRec).position, AdViewPosition::BottomCenter);
}

TEST_F(BannerTest, OfflineShowBannerLeavesTheBannerHiddenUntilTheNextCallOnline) {
  Launch();
  // Cut only after Launch: initialisation takes 0.1 s and a load 0.5 s, which fits in its one
  // second, so it is the connection and not a missing ad that keeps the banner hidden.
  engine->application().SetInternetReachable(false);
  manager().showBanner();
  Frames(2);
  EXPECT_FALSE(BannerDrawn());
  EXPECT_FALSE(Active("*/AdsCanvas/Banner"));
  engine->application().SetInternetReachable(true);
  Frames(2);
  EXPECT_FALSE(BannerDrawn()) << "coming back online shows nothing by itself";
  manager().showBanner();
  Frames(1);
  EXPECT_TRUE(BannerDrawn());
}

TEST_F(BannerTest, ABannerThatFailsToLoadLogsTheErrorCodeName) {
  // Has to come before Launch, which makes the banner's first load request.
  Fill(kMediation, AdFormat::Banner, false);
  const std::int64_t mark = Mark();
  Launch();
  EXPECT_EQ(Count(mark, "Banner ad failed to load with error code: NoFill"), 1) << "no retry";
}

// ---------------------------------------------------------------- focus

struct FocusCase {
  Platform platform;
  // Passed to SetFocus: true when the app comes to the front, false when it leaves.
  bool gained;
  // Whether the FOCUS line is expected; only Android gaining focus gives it.
  bool logs;
};

// The test framework sets the parameter before it constructs the fixture, so GetParam can already
// choose the platform the engine is launched with.
class BannerFocus : public BannerTest, public ::testing::WithParamInterface<FocusCase> {
 public:
  BannerFocus() : BannerTest({.platform = GetParam().platform}) {}
};

TEST_P(BannerFocus, GainingFocusOnAndroidLogsFocusAsAnErrorAndShowsNoAd) {
  Launch();
  const std::int64_t mark = Mark();
  engine->System<AppLifecycle>().SetFocus(GetParam().gained);
  // The whole list of error lines is compared, so an unrelated error after the mark fails the case
  // as well.
  EXPECT_EQ(Lines(mark, LogLevel::Error), GetParam().logs ? Strings{"FOCUS"} : Strings{});
  Frames(2);
  EXPECT_FALSE(ads->fullscreenAd());
}

INSTANTIATE_TEST_SUITE_P(Platforms, BannerFocus,
                         ::testing::Values(FocusCase{Platform::Android, true, true},
                                           FocusCase{Platform::Android, false, false},
                                           FocusCase{Platform::Desktop, true, false}),
                         [](const auto& info) {
                           // Gives AndroidGained, AndroidLost and DesktopGained. Names must be
                           // unique within the suite, and the std::string is needed because two
                           // literals cannot be joined with +.
                           return std::string(info.param.platform == Platform::Android ? "Android"
                                                                                       : "Desktop") +
                                  (info.param.gained ? "Gained" : "Lost");
                         });

// ---------------------------------------------------------------- a later scene

TEST_F(BannerTest, ALaterSceneWithItsOwnAdObjectsKeepsTheFirstOnesAndTheirPendingRequest) {
  engine->RegisterScene("Later", [](Engine& e) { BuildAdsObjects(e); });
  // Without a fill the reward request below stays waiting, which leaves a completion to carry
  // across the scene change.
  Fill(kMediation, AdFormat::Rewarded, false);
  const std::int64_t mark = Mark();
  Launch();
  AdsManager* first = &manager();
  Completion done;
  manager().ShowVideoReward(done.Fn());  // waiting: the completion is pending
  engine->LoadScene("Later");
  // Leaves the duplicates time to remove themselves before the objects are counted.
  Frames(2);
  EXPECT_EQ(AdsManager::Instance.get(), first);
  // The callback handed over before the load is still held by the same manager.
  EXPECT_TRUE(first->onComplete);
  int managers = 0, controllers = 0, appOpen = 0, canvases = 0;
  // Each comparison adds 0 or 1, so the totals count the objects carrying that component across
  // the engine.
  engine->ForEachObject([&](SceneObject& o) {
    managers += o.GetComponent<AdsManager>() != nullptr;
    controllers += o.GetComponent<GoogleAdMobController>() != nullptr;
    appOpen += o.GetComponent<AppOpenAdManager>() != nullptr;
    canvases += o.GetComponent<AdOverlay>() != nullptr;
  });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(controllers, 1);
  EXPECT_EQ(appOpen, 1);
  EXPECT_EQ(canvases, 1) << "a duplicate's overlays go with it";
  EXPECT_EQ(Count(mark, "MAX SDK Initialized"), 1) << "the SDK starts once";
  EXPECT_EQ(Count(mark, "Requesting Interstitial ad."), 1);
  // 300 frames at 60 per second are 5 s, enough for the wait to give up. Equality with a single
  // false also rules out a second completion.
  Frames(300);
  EXPECT_EQ(*done.values, std::vector<bool>{false}) << "the first manager's wait went on";
}

// ---------------------------------------------------------------- revenue

class RevenueTest : public BannerTest {
 public:
  static constexpr double kRevenue = 0.0012;
  // Starts from the already tuned config, so fills and latencies stay exact, and runs before
  // Launch loads a banner. With one network listed, the reported source can only be X.
  RevenueTest() {
    AdConfig c = ads->config();
    c.mediation.banner.revenue = kRevenue;
    c.mediation.banner.networks = {"X"};
    ads->Configure(c);
  }
};

TEST_F(RevenueTest, OneBannerImpressionGivesTwoAnalyticsEventsThenOneAttributionRecord) {
  Launch();
  // Marked after start-up, so only what showing the banner causes is counted.
  const std::int64_t mark = Mark(), before = EventMark();
  manager().showBanner();
  Frames(1);
  EXPECT_TRUE(Logged(mark, "Banner ad revenue paid"));
  const std::string unit = ads->config().mediation.banner.id;
  // The parameters form an array, so their order is compared too. The raw string is broken off to
  // insert the configured unit id.
  const zv::OrderedJson params = zv::OrderedJson::parse(R"([
      {"name": "ad_platform", "value": "AppLovin"}, {"name": "ad_source", "value": "X"},
      {"name": "ad_unit_name", "value": ")" + unit + R"("}, {"name": "ad_format", "value": "BANNER"},
      {"name": "value", "value": 0.0012}, {"name": "currency", "value": "USD"}])");

  std::vector<EventRecord> all = engine->System<Services>().eventLog().Since(before);
  // Stops the test on a wrong count, since the lines below index three records.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].stream, EventStream::Analytics);
  EXPECT_EQ(all[0].entry["name"], "ad_impression");
  EXPECT_EQ(all[0].entry["params"], params);
  EXPECT_TRUE(all[0].entry["params"][4]["value"].is_number_float()) << "the value is a number parameter";
  EXPECT_EQ(all[1].entry["name"], "ad_impression_abi");
  EXPECT_EQ(all[1].entry["params"], params);
  ASSERT_EQ(all[2].stream, EventStream::Attribution);
  const zv::OrderedJson& revenue = all[2].entry["revenue"];
  EXPECT_EQ(revenue["monetization_network"], "X");
  EXPECT_EQ(revenue["mediation_network"], static_cast<int>(MediationNetwork::ApplovinMax));
  EXPECT_EQ(revenue["revenue"], kRevenue);
  EXPECT_EQ(revenue["currency"], "USD");
  // Comparing dumps makes key order and value types count. Unlike the analytics events, this
  // record writes appLovin with a small a, adds an empty placement and carries the revenue as the
  // text 0.0012.
  EXPECT_EQ(revenue["values"].dump(), zv::OrderedJson::parse(R"({"ad_platform": "appLovin", "ad_source": "X",
      "ad_unit_name": ")" + unit + R"(", "ad_format": "BANNER", "placement": "", "value": "0.0012",
      "currency": "USD"})")
                                          .dump())
      << "in this order, the value as text";
}

// Fails only on the revenue call; the other two do nothing, so launching and ordinary events are
// undisturbed. The exception's text reappears in the expected log line.
class FailingAttribution final : public AttributionService {
 public:
  void Start(std::string_view, bool) override {}
  void SendEvent(std::string_view, const StringMap&) override {}
  void LogAdRevenue(const AdRevenueRecord&) override { throw std::runtime_error("attribution is down"); }
};

TEST_F(RevenueTest, AnErrorInsideTheReportIsLoggedAtErrorLevelAndTheEventsSentStaySent) {
  // Swapped in before Launch, so the failing service is in place for the first impression. The
  // services take ownership of it.
  engine->System<Services>().UseAttribution(std::make_unique<FailingAttribution>());
  Launch();
  const std::int64_t mark = Mark(), before = EventMark();
  manager().showBanner();
  Frames(1);
  EXPECT_EQ(Lines(mark, LogLevel::Error), Strings{"Ad revenue report failed: attribution is down"});
  // Both analytics events go out before the attribution call throws, so the failure cannot take
  // them back.
  EXPECT_EQ(EventNames(EventStream::Analytics, before), (Strings{"ad_impression", "ad_impression_abi"}));
  manager().HideBanner();
  manager().ShowMRec();
  Frames(1);
  // Counted from the same mark: one error from the banner and one from the MRec.
  EXPECT_EQ(Lines(mark, LogLevel::Error).size(), 2u)
      << "the MRec's report fails the same way, and the game goes on";
}

}  // namespace
}  // namespace zv::testing
