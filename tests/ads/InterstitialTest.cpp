// Interstitial pacing: the show sequence and its events, the cap after a close and its timer,
// the single retry of a failed load, the second network as fallback (closing the cap for
// both), its log lines and threads, and the resume interstitial behind its overlay.
#include <gtest/gtest.h>

#include <thread>

#include "AdsFixture.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/engine/OrderedJson.h"
#include "storage/GameData.h"

namespace zv::testing {
namespace {

// Plays interstitials through the ads manager on local ad networks and checks what each step
// leaves behind: the flags on root(), the log lines and the recorded events. A test sets the fill,
// launches, takes a mark, acts, and then steps frames, because the news of a close only reaches
// the game as frames run. The state that joins the parts is root().isCapInter: while it is true an
// interstitial may show, a close on either network sets it to false, and a timer may open it again
// later.
bool Has(const Strings& all, const std::string& one) {
  return std::find(all.begin(), all.end(), one) != all.end();
}

// Passes the setup on to AdsFixture, so that a derived fixture can choose its own frame length.
// The default argument is what lets a plain TEST_F construct it.
class InterstitialTest : public AdsFixture {
 public:
  explicit InterstitialTest(AdsSetup setup = {}) : AdsFixture(setup) {}
};

// Takes one mediation ad from show to close, then asks twice more. The first repeat finds no ad
// loaded and the second finds a shut cap; the load between them is what tells the two refusals
// apart.
TEST_F(InterstitialTest, AShownInterstitialSendsItsFunnelAndItsCloseShutsTheCap) {
  Launch();
  ASSERT_TRUE(Status(kMediation, kInterstitial).ready);
  ASSERT_TRUE(root().isCapInter);
  const std::int64_t before = EventMark();
  manager().showIntertital();
  EXPECT_TRUE(OnStage(kMediation, kInterstitial));
  EXPECT_FALSE(root().isShowAoA);
  // Read before any frame is stepped, so both funnel events must be sent inside the show call
  // itself.
  const auto funnel = Events(EventStream::Attribution, before);
  ASSERT_EQ(funnel.size(), 2u);
  EXPECT_EQ(funnel[0]["name"], "af_inters_logicgame");
  EXPECT_EQ(funnel[0]["values"], (zv::OrderedJson{{"af_level", "inter_logic"}}));
  EXPECT_EQ(funnel[1]["name"], "af_inters_successfullyloaded");
  EXPECT_EQ(funnel[1]["values"], (zv::OrderedJson{{"af_level", "inter_success"}}));

  Frames(1);
  // This mark is set when the ad has already been up for a frame. Finding af_inters_displayed
  // after it means that the event goes out with the close, not when the ad appears.
  const std::int64_t closing = EventMark();
  ASSERT_TRUE(ads->CloseAd(kMediation, kInterstitial));
  Frames(1);
  EXPECT_FALSE(root().isCapInter);
  EXPECT_TRUE(root().isShowAoA);
  EXPECT_EQ(EventNames(EventStream::Analytics, closing), Strings{"ads_inter_show_version_100"});
  const auto displayed = Events(EventStream::Attribution, closing);
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0]["name"], "af_inters_displayed");
  EXPECT_EQ(displayed[0]["values"], (zv::OrderedJson{{"af_level", "inter_display"}}));

  // Right after the close nothing shows: no mediation ad until a new load, and the cap is shut.
  manager().showIntertital();
  EXPECT_FALSE(ads->fullscreenAd());
  Seconds(1);
  ASSERT_TRUE(Status(kMediation, kInterstitial).ready) << "asking without a ready ad requested a load";
  const std::int64_t again = EventMark();
  manager().showIntertital();
  EXPECT_FALSE(ads->fullscreenAd());
  // With an ad ready and the cap shut, the call has to return before the funnel starts, so not
  // even af_inters_logicgame is sent.
  EXPECT_TRUE(Events(EventStream::Attribution, again).empty());
}

// ---------------------------------------------------------------- the cap timer

struct CapCase {
  // Seconds, stored after launch and before the close that starts the timer.
  int timeInterAds;
  double reopensAfter;  // seconds after the close; < 0: not within a minute
};

class CapTimer : public InterstitialTest, public ::testing::WithParamInterface<CapCase> {
 public:
  // A quarter second is exact in binary, so frame * kFrame does not drift, and the minute searched
  // below is 60 / 0.25 = 240 frames.
  static constexpr double kFrame = 0.25;
  CapTimer() : InterstitialTest({.frame = kFrame}) {}
};

// Steps until isCapInter turns true and notes the time. With 30 stored, that is due near 28 s,
// about frame 112; with 0 the cap must still be shut after all 240 frames.
TEST_P(CapTimer, TheCapReopensTimeInterAdsMinusTwoSecondsAfterACloseWithAMediationLoad) {
  Launch();
  GameData::SetTimeInterAds(GetParam().timeInterAds);
  manager().showIntertital();
  ASSERT_TRUE(ads->CloseAd(kMediation, kInterstitial));
  Frames(1);  // the hidden notification starts the timer
  ASSERT_FALSE(root().isCapInter);
  ASSERT_FALSE(Status(kMediation, kInterstitial).ready);

  // Negative means not reopened yet. It is also the loop condition, so stepping stops on the frame
  // that sees the cap open.
  double open = -1;
  for (int frame = 1; frame <= 60 / kFrame && open < 0; ++frame) {
    Frames(1);
    if (root().isCapInter) open = frame * kFrame;
    // Does not apply on the frame that sets open, since the reopening itself asks for a load.
    EXPECT_FALSE(open < 0 && Status(kMediation, kInterstitial).ready) << "no load before the cap reopens";
  }
  if (GetParam().reopensAfter < 0) {
    EXPECT_LT(open, 0) << "the first close shuts the cap for good";
    return;
  }
  // The cap is only looked at after whole frames, so one frame of tolerance is given: 27.75 to
  // 28.25 s passes for 28.
  EXPECT_NEAR(open, GetParam().reopensAfter, kFrame);
  Seconds(0.75);
  EXPECT_TRUE(Status(kMediation, kInterstitial).ready) << "the reopening asked for the next interstitial";
}

INSTANTIATE_TEST_SUITE_P(Delays, CapTimer, ::testing::Values(CapCase{0, -1}, CapCase{30, 28}),
                         [](const auto& info) {
                           return "TimeInterAds" + std::to_string(info.param.timeInterAds);
                         });

// The counter goes up with each failed load in a row: 1 at start-up, 2 after the retry, where it
// stays. A load that fills puts it back to 0.
TEST_F(InterstitialTest, ALoadThatFailsTwiceInARowIsRetriedOnceOnly) {
  // Has to come before Launch, or the start-up load would fill and there would be nothing to
  // retry.
  Fill(kMediation, kInterstitial, false);
  Launch();
  Seconds(1);
  EXPECT_EQ(manager().countLoadIntertitical, 2) << "the start-up load and its one retry";
  Seconds(10);
  EXPECT_EQ(manager().countLoadIntertitical, 2) << "no further retry";
  Fill(kMediation, kInterstitial, true);
  manager().LoadInter();
  Seconds(1);
  EXPECT_TRUE(Status(kMediation, kInterstitial).ready);
  EXPECT_EQ(manager().countLoadIntertitical, 0);
}

// ---------------------------------------------------------------- the second network

TEST_F(InterstitialTest, WithNoMediationAdTheSecondNetworkShowsAndItsCloseShutsTheCapForBoth) {
  Fill(kMediation, kInterstitial, false);
  Launch();
  // Far longer than the second or so stepped after the close, so the cap cannot reopen before the
  // last show is tried.
  GameData::SetTimeInterAds(30);
  ASSERT_TRUE(second().interstitialAd && second().interstitialAd->IsLoaded());
  const std::int64_t mark = Mark(), before = EventMark();
  manager().showIntertital();
  EXPECT_TRUE(OnStage(kSecond, kInterstitial));
  EXPECT_FALSE(root().isShowAoA);
  EXPECT_TRUE(Events(EventStream::Attribution, before).empty()) << "the funnel events are the mediation ad's";
  Frames(1);
  EXPECT_TRUE(Logged(mark, "Interstitial ad opening."));
  // Holding the pointer keeps the closed ad alive. Otherwise the new ad could be given the same
  // address, and the comparison below would fail by chance.
  const std::shared_ptr<SecondInterstitialAd> shown = second().interstitialAd;

  ASSERT_TRUE(ads->CloseAd(kSecond, kInterstitial));
  Frames(1);  // delivered on the network's thread at the end of the frame
  EXPECT_TRUE(Logged(mark, "Interstitial ad closed."));
  EXPECT_TRUE(root().isCapInter) << "the game work waits for the main thread";
  // The close needs two frames to reach the game: the network's notification comes in the first,
  // the changes to the cap and isShowAoA in the second.
  Frames(1);
  EXPECT_FALSE(root().isCapInter);
  EXPECT_TRUE(root().isShowAoA);
  EXPECT_NE(second().interstitialAd, shown) << "the close requests a new interstitial";
  EXPECT_EQ(Count(mark, "Requesting Interstitial ad."), 1);
  // Has compares whole names, so the ads_inter_show_version_100 sent by a mediation close would
  // not satisfy this.
  EXPECT_TRUE(Has(EventNames(EventStream::Analytics, before), "ads_inter_show_"));

  // The shared cap now keeps the mediation ad back too.
  Fill(kMediation, kInterstitial, true);
  manager().LoadInter();
  Seconds(1);
  ASSERT_TRUE(Status(kMediation, kInterstitial).ready);
  manager().showIntertital();
  EXPECT_FALSE(ads->fullscreenAd());
}

// Calls the second network directly in three states: nothing loaded, cap shut, and an ad shown
// while InNewVersion is set. The flag suppresses only the analytics event; the close still shuts
// the cap.
TEST_F(InterstitialTest, TheSecondNetworkSkipsTheAnalyticsEventInANewVersionAndSaysWhenNothingIsLoaded) {
  Fill(kSecond, kInterstitial, false);
  Launch();
  std::int64_t mark = Mark();
  second().ShowInterstitialAd();
  EXPECT_EQ(Lines(mark), Strings{"Interstitial ad is not ready yet."});
  // Still nothing is loaded, so if readiness were tested before the cap, the "not ready yet" line
  // would appear again.
  root().isCapInter = false;
  mark = Mark();
  second().ShowInterstitialAd();
  EXPECT_TRUE(Lines(mark).empty()) << "a shut cap returns before anything is logged";

  root().isCapInter = true;
  root().InNewVersion = true;
  Fill(kSecond, kInterstitial, true);
  second().RequestAndLoadInterstitialAd();
  Seconds(1);
  second().ShowInterstitialAd();
  ASSERT_TRUE(OnStage(kSecond, kInterstitial));
  const std::int64_t before = EventMark();
  ads->CloseAd(kSecond, kInterstitial);
  Frames(2);
  EXPECT_FALSE(root().isCapInter);
  EXPECT_FALSE(Has(EventNames(EventStream::Analytics, before), "ads_inter_show_"));
}

// Notes the thread and frame of one close at two points: the ad's own closed event and the
// game-side OnAdClosedEvent. If the first runs in frame 41 on the network's thread, the second
// must run in frame 42 on the main thread.
TEST_F(InterstitialTest,
       SecondNetworkNotificationsArriveOnItsThreadAndTheirGameWorkRunsOnTheMainThreadNextFrame) {
  Launch();
  const std::thread::id mainThread = std::this_thread::get_id();
  struct Seen {
    std::thread::id thread;
    // If neither handler ran, both would keep -1 and the frame check would fail, as -1 is not -1 +
    // 1.
    std::int64_t frame = -1;
  } delivered, hooked;
  Engine* e = engine.get();
  second().interstitialAd->closed.Add([&delivered, e] {
    delivered = {std::this_thread::get_id(), e->frameCount()};
  });
  second().OnAdClosedEvent.AddListener([&hooked, e] {
    hooked = {std::this_thread::get_id(), e->frameCount()};
  });
  const std::int64_t mark = Mark();
  second().ShowInterstitialAd();
  Frames(1);
  ASSERT_TRUE(ads->CloseAd(kSecond, kInterstitial));
  Frames(2);
  EXPECT_NE(delivered.thread, mainThread);
  EXPECT_EQ(delivered.thread, ads->localSecondNetwork().deliveryThread());
  EXPECT_EQ(hooked.thread, mainThread);
  EXPECT_EQ(hooked.frame, delivered.frame + 1);

  // A paid notification is only logged, and its line has no closing parenthesis.
  std::string paid;
  for (const std::string& line : Lines(mark))
    if (line.starts_with("Interstitial ad received a paid event.")) paid = line;
  // The value is in millionths: a revenue of 0.01 is written as 10000. Rounding keeps a product
  // just below a whole number from losing one.
  EXPECT_EQ(paid, "Interstitial ad received a paid event. (currency: USD, value: " +
                      std::to_string(std::llround(ads->config().second.interstitial.revenue * 1e6)));
}

// ---------------------------------------------------------------- the resume interstitial

TEST_F(InterstitialTest,
       TheResumeInterstitialShowsHalfASecondBehindItsOverlayAndTakesTheOverlayAwayWhenClosed) {
  Launch();
  root().isCapInter = false;  // ignored, like the switches
  const std::int64_t mark = Mark(), before = EventMark();
  manager().showIntertitialFocus();
  EXPECT_EQ(Lines(mark), Strings{"LOADED ADS : False"});
  EXPECT_TRUE(manager().loadAd_ResumeApp->activeSelf());
  EXPECT_FALSE(ads->fullscreenAd());
  Seconds(0.55);
  EXPECT_TRUE(OnStage(kMediation, kInterstitial));
  // This path leaves out the af_inters_ events that showIntertital sends; the ad's revenue is
  // still reported.
  EXPECT_EQ(EventNames(EventStream::Attribution, before), Strings{"revenue"}) << "no funnel events before it";
  ASSERT_TRUE(ads->CloseAd(kMediation, kInterstitial));
  Frames(1);
  EXPECT_FALSE(manager().loadAd_ResumeApp->activeSelf()) << "the overlay must not outlive its ad";
  EXPECT_FALSE(root().isCapInter);

  const std::int64_t later = Mark();
  // The first show used up the ad, so this call takes the other branch: it logs NEW, leaves the
  // overlay down and requests a load.
  manager().showIntertitialFocus();
  EXPECT_EQ(Lines(later), (Strings{"LOADED ADS : False", "LOADED ADS : NEW"}));
  EXPECT_FALSE(manager().loadAd_ResumeApp->activeSelf());
  Seconds(1);
  EXPECT_TRUE(Status(kMediation, kInterstitial).ready) << "it asked for a load";
}

}  // namespace
}  // namespace zv::testing
