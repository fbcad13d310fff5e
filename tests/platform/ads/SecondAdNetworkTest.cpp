// The local second network: notifications on its own thread, the main-thread dispatcher,
// app-open and interstitial ads with their notifications, display failures, the inspector.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "AdTestSupport.h"
#include "support/Frames.h"

namespace zv {
namespace {

using testing::AdFixture;

// Listeners of this network run on its delivery thread, not on the main thread. The log has no
// lock, so a test may read or clear it only while nothing is being delivered, between calls of
// Frames.
class SecondAdNetworkTest : public AdFixture {
 protected:
  // Appends to `log` from whichever thread delivers; the main thread reads it between frames.
  void Record(SecondInterstitialAd& ad) {
    ad.loaded.Add([this] { Note("loaded"); });
    ad.failedToLoad.Add([this](const AdError& e) { Note(std::string("failedToLoad:") + e.codeName()); });
    ad.opening.Add([this] { Note("opening"); });
    ad.closed.Add([this] { Note("closed"); });
    ad.failedToShow.Add([this](const AdError& e) { Note(std::string("failedToShow:") + e.codeName()); });
    ad.impressionRecorded.Add([this] { Note("impression"); });
    ad.paid.Add([this](const AdValue& v) { Note("paid:" + v.currencyCode + ":" + std::to_string(v.value)); });
  }
  void Note(std::string what) {
    EXPECT_EQ(std::this_thread::get_id(), ads.localSecondNetwork().deliveryThread()) << what;
    log.push_back(std::move(what));
  }
  // Two frames cover the latency of 0.5 s, and the "loaded" entry is cleared so that tests see
  // only what follows. The check is an EXPECT because a gtest ASSERT cannot be used in a function
  // that returns a value.
  std::shared_ptr<SecondInterstitialAd> LoadedInterstitial() {
    auto ad = second().CreateInterstitialAd(cfg().second.interstitial.id);
    Record(*ad);
    ad->LoadAd({{"keyword"}});
    Frames(2);
    EXPECT_TRUE(ad->IsLoaded());
    log.clear();
    return ad;
  }

  std::vector<std::string> log;
};

TEST_F(SecondAdNetworkTest, NotificationsArriveOnItsThreadAndPostedWorkRunsOnTheMainThreadNextFrame) {
  std::thread::id initialisedOn, loadedOn, workOn;
  // Minus one means "has not run", which no frame number can be confused with.
  std::int64_t loadedFrame = -1, workFrame = -1;
  second().Initialize([&](const InitializationStatus&) { initialisedOn = std::this_thread::get_id(); });
  auto ad = second().CreateInterstitialAd(cfg().second.interstitial.id);
  ad->loaded.Add([&] {
    loadedOn = std::this_thread::get_id();
    loadedFrame = engine.frameCount();
    second().RunOnMainThread([&] {
      workOn = std::this_thread::get_id();
      workFrame = engine.frameCount();
    });
  });
  ad->LoadAd({{"keyword"}});  // latency 0.5 s: two frames
  Frames(2);
  // A default thread id belongs to no thread, so this proves that the callback ran. Without it the
  // next check would also pass for a callback that never came.
  EXPECT_NE(initialisedOn, std::thread::id());
  EXPECT_NE(initialisedOn, mainThread);
  EXPECT_EQ(loadedFrame, 2);
  EXPECT_NE(loadedOn, mainThread);
  EXPECT_EQ(loadedOn, ads.localSecondNetwork().deliveryThread());
  // The work was posted during frame 2 and must not run in that same frame. It waits for the main
  // thread's turn in frame 3.
  EXPECT_EQ(workFrame, -1);
  Frames(1);
  EXPECT_EQ(workFrame, 3);
  EXPECT_EQ(workOn, mainThread);
}

TEST_F(SecondAdNetworkTest, AppOpenAdLoadsPresentsPaysAndDismisses) {
  std::shared_ptr<AppOpenAd> ad;
  std::optional<AdError> error;
  // Used for three loads in a row. Each completion overwrites both ad and error, so after a call
  // they describe the latest load only, and two frames cover its latency of 0.5 s.
  auto load = [&] {
    second().LoadAppOpenAd(cfg().second.appOpen.id, ScreenOrientation::Portrait, {},
                           [&](std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>& e) {
                             Note("completed");
                             ad = std::move(loaded);
                             error = e;
                           });
    Frames(2);
  };
  ads.SetFill(AdNetwork::Second, AdFormat::AppOpen, FillMode::NoFill);
  load();
  EXPECT_FALSE(ad);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, AdErrorCode::NoFill);
  EXPECT_FALSE(error->message.empty());

  // Back to the configured fill rate, which is 1 in the test configuration, so this load must
  // succeed.
  ads.SetFill(AdNetwork::Second, AdFormat::AppOpen, FillMode::Configured);
  load();
  ASSERT_TRUE(ad);
  EXPECT_FALSE(error);
  EXPECT_TRUE(ads.Status(AdNetwork::Second, AdFormat::AppOpen).ready);
  ad->presented.Add([this] { Note("presented"); });
  ad->impressionRecorded.Add([this] { Note("impression"); });
  ad->paid.Add([this](const AdValue& v) { Note("paid:" + v.currencyCode + ":" + std::to_string(v.value)); });
  ad->dismissed.Add([this] { Note("dismissed"); });
  ad->failedToPresent.Add([this](const AdError& e) { Note(std::string("failedToPresent:") + e.codeName()); });
  log.clear();
  ad->Show();
  EXPECT_TRUE(ads.Status(AdNetwork::Second, AdFormat::AppOpen).showing);
  EXPECT_EQ(ads.fullscreenAd()->format, AdFormat::AppOpen);
  Frames(1);
  // Paid values are whole millionths of the currency unit: the configured 0.0025 becomes 2500, and
  // the 0.1 reported below becomes 100000.
  EXPECT_EQ(log, (std::vector<std::string>{"presented", "impression", "paid:USD:2500"}));
  EXPECT_TRUE(ads.ReportRevenue(AdNetwork::Second, AdFormat::AppOpen, 0.1));
  EXPECT_TRUE(ads.CloseAd(AdNetwork::Second, AdFormat::AppOpen));
  Frames(1);
  // The payment and the close are both requested between two frames and delivered in the next one,
  // in the order of the calls.
  EXPECT_EQ(log, (std::vector<std::string>{"presented", "impression", "paid:USD:2500", "paid:USD:100000",
                                           "dismissed"}));
  ad->Show();  // shown once already
  Frames(1);
  EXPECT_EQ(log.back(), "failedToPresent:NotReady");

  engine.application().SetInternetReachable(false);
  load();
  // The successful load left error empty, so a value here can only come from the offline load.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, AdErrorCode::NoNetwork);
}

TEST_F(SecondAdNetworkTest, InterstitialShowsOnlyOnAFreeScreenAndDisplayFailureIsReported) {
  auto ad = LoadedInterstitial();
  sdk().LoadInterstitial(cfg().mediation.interstitial.id);
  // The mediation ad needs 1 s, hence four frames. The second network's ad stays loaded meanwhile,
  // so both compete for the one screen.
  Frames(4);
  sdk().ShowInterstitial(cfg().mediation.interstitial.id);
  ad->Show();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"failedToShow:AlreadyShowing"}));
  // The refused show did not use the ad up, which is why the same object can be shown again below.
  EXPECT_TRUE(ad->IsLoaded());
  // Frees the screen at once, so the next Show needs no frame in between.
  ads.CloseAd(AdNetwork::Mediation, AdFormat::Interstitial);

  log.clear();
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_TRUE(ads.FailDisplay(AdNetwork::Second, AdFormat::Interstitial));  // before it was reported shown
  Frames(1);
  // The failure takes the place of the whole normal sequence: no opening, impression, payment or
  // closing is reported.
  EXPECT_EQ(log, (std::vector<std::string>{"failedToShow:DisplayFailed"}));
  EXPECT_FALSE(ads.fullscreenAd());
}

TEST_F(SecondAdNetworkTest, DestroyedAdsAndAdsThatOutliveTheNetworkStaySilent) {
  auto ad = second().CreateInterstitialAd(cfg().second.interstitial.id);
  Record(*ad);
  ad->LoadAd({});
  ad->Destroy();
  // Twice the latency, so the load that was in flight when Destroy was called would have answered
  // by now.
  Frames(4);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(ad->IsLoaded());

  // Declared outside the block below, so the ad object is still held after its engine and network
  // are gone.
  std::shared_ptr<SecondInterstitialAd> survivor;
  // Atomic because the listener that counts would run on the delivery thread while this test runs
  // on the main one.
  std::atomic<int> calls{0};
  {
    Engine other;
    AdServices& otherAds = other.System<AdServices>();
    otherAds.Configure(testing::TestAdConfig());
    survivor = otherAds.secondNetwork().CreateInterstitialAd(cfg().second.interstitial.id);
    survivor->loaded.Add([&] { ++calls; });
    survivor->LoadAd({});
    // One frame is 0.25 s of the 0.5 s latency.
    zv::testing::Frames(other, 1, 0.25);  // the load is still in flight when the engine goes
  }
  // With the network gone, load and show must return without effect, and the ad must not claim to
  // be loaded.
  survivor->LoadAd({});
  survivor->Show();
  EXPECT_FALSE(survivor->IsLoaded());
  EXPECT_EQ(calls, 0);
}

TEST_F(SecondAdNetworkTest, AdInspectorLogsAndCompletesOnTheNetworksThread) {
  second().SetRequestConfiguration(
      {ChildDirectedTreatment::Unspecified, {"SIMULATOR", cfg().second.testDeviceId}});
  EXPECT_EQ(second().GetRequestConfiguration().testDeviceIds.size(), 2u);
  const std::int64_t mark = Log::Next();
  bool opened = false;
  second().OpenAdInspector([&](const std::optional<AdError>& e) {
    EXPECT_FALSE(e);
    EXPECT_NE(std::this_thread::get_id(), mainThread);
    opened = true;
  });
  // Read before any frame has run, so the line must be logged inside the call itself. The
  // completion is checked after the next frame.
  const std::vector<LogLine> lines = Log::Since(mark);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("SIMULATOR"), std::string::npos);
  Frames(1);
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace zv
