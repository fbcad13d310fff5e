// The rewarded flow's contract with the panels: when the completion is called, with what,
// and when never; the frame-counted wait behind the loading overlay; its log lines and events.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/engine/OrderedJson.h"
#include "platform/present/Button.h"

namespace zv::testing {
namespace {

// Asks the ads manager for rewarded videos and checks what the caller's completion hears: true
// after a reward, false when the wait runs out, or nothing. ShowVideoReward keeps the completion
// in onComplete, then either shows a ready video at once or raises the overlay and counts down
// frame by frame, looking for a video that loads meanwhile. Completion records each value it is
// called with, so a test compares the whole sequence of answers. Where a test needs to start
// without a video, the fill is turned off before Launch.
class RewardedTest : public AdsFixture {
 public:
  explicit RewardedTest(AdsSetup setup = {}) : AdsFixture(setup) {}

  // The overlay's active flag stands for the wait: a request with no video ready raises it, and
  // the expiry, the X button or a video being shown lowers it.
  bool Waiting() { return manager()._loadingAds->activeSelf(); }
  // Steps until the completion has been called or `limit` frames have passed; the frames stepped.
  int FramesUntilCalled(const Completion& done, int limit = 3000) {
    // A result equal to limit does not tell whether the call came on that last frame, so the
    // caller has to look at the completion's values as well.
    int frames = 0;
    while (done.calls() == 0 && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  // The event must carry values.af_level as a string; get throws for another type.
  std::string Level(const zv::OrderedJson& event) { return event["values"]["af_level"].get<std::string>(); }
};

// Follows a ready video through show, reward and close. It is the reward that calls the
// completion, and the close afterwards must not call it a second time.
TEST_F(RewardedTest, AReadyVideoPlaysAtOnceAndItsRewardCallsTheCompletionOnceWithTrue) {
  Launch();
  ASSERT_TRUE(manager().isAvableVideo());
  const std::int64_t mark = Mark(), events = EventMark();
  Completion done;
  manager().ShowVideoReward(done.Fn());
  EXPECT_EQ(Lines(mark), (Strings{"XEMVIDEO", "SHOW VIDEO: 01 False"}));
  EXPECT_TRUE(OnStage(kMediation, kRewarded));
  EXPECT_FALSE(Waiting()) << "the overlay never shows for a ready video";
  EXPECT_FALSE(root().isShowAoA);

  Frames(1);
  EXPECT_TRUE(Logged(mark, "Rewarded ad displayed"));
  const auto funnel = Events(EventStream::Attribution, events);
  // More attribution events may follow, so only a minimum is asked for. It is an ASSERT because
  // the lines below index the first three.
  ASSERT_GE(funnel.size(), 3u);
  EXPECT_EQ(funnel[0]["name"], "af_rewarded_logicgame");
  EXPECT_EQ(Level(funnel[0]), "reward_logic");
  EXPECT_EQ(funnel[1]["name"], "af_rewarded_successfullyloaded");
  EXPECT_EQ(Level(funnel[1]), "reward_success");
  EXPECT_EQ(funnel[2]["name"], "af_rewarded_displayed");
  EXPECT_EQ(Level(funnel[2]), "rewar_display");

  ASSERT_TRUE(ads->EarnReward(kMediation, kRewarded));
  Frames(1);
  EXPECT_EQ(*done.values, std::vector<bool>{true});
  // Emptied when the reward is delivered, which leaves the later close nothing to call.
  EXPECT_FALSE(manager().onComplete);
  const Strings analytics = EventNames(EventStream::Analytics, events);
  EXPECT_NE(std::find(analytics.begin(), analytics.end(), "REWARD_VIDEO"), analytics.end());
  // Checked while the first video is still on stage, so the load cannot have been started by its
  // close.
  Seconds(0.6);
  EXPECT_TRUE(manager().isAvableVideo()) << "the reward asks for the next video at once";

  ASSERT_TRUE(ads->CloseAd(kMediation, kRewarded));
  Frames(3);
  EXPECT_EQ(done.calls(), 1u);
  EXPECT_TRUE(root().isShowAoA);
  EXPECT_FALSE(manager().watchVideoSucc) << "cleared one frame after the close";
}

// Pins the order inside the manager: onComplete has to be emptied before the completion runs.
// Clearing it after the call would throw away the request made from inside it.
TEST_F(RewardedTest, ACompletionMayMakeANewRequestFromInsideItsOwnCall) {
  Launch();
  int first = 0;
  Completion next;
  manager().ShowVideoReward([&](bool rewarded) {
    ++first;
    if (rewarded) manager().ShowVideoReward(next.Fn());  // replaces the completion being called
  });
  Frames(1);
  ASSERT_TRUE(ads->EarnReward(kMediation, kRewarded));
  Frames(1);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(manager().onComplete) << "the new request's completion is kept";
  ads->CloseAd(kMediation, kRewarded);
  // Gives a wait started by the inner request time to run out, so that a second call of the first
  // completion would show up here.
  Frames(400);
  EXPECT_EQ(first, 1);
}

// ---------------------------------------------------------------- the wait runs out

struct WaitCase {
  // Seconds. The countdown starts at 5 and drops by this much each frame: 5 / 0.02 = 250 frames, 5
  // / 0.01 = 500.
  float fixedStep;
  int frames;  // about 5 s of fixed steps, one per frame
};

class RewardedWait : public RewardedTest, public ::testing::WithParamInterface<WaitCase> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam works here, and
  // the step can be handed over with the rest of the setup.
  RewardedWait() : RewardedTest({.fixedStep = GetParam().fixedStep}) {}
};

// Counts the frames from the request to the false answer, then goes on stepping to show that the
// answer is given once.
TEST_P(RewardedWait, WithNoFillTheOverlayWaitsAFixedNumberOfFramesThenTheCompletionGetsFalse) {
  Fill(kMediation, kRewarded, false);
  Launch();
  ASSERT_FALSE(manager().isAvableVideo());
  const std::int64_t mark = Mark();
  Completion done;
  manager().ShowVideoReward(done.Fn());
  // 02 marks the path with no video ready, where a ready one logs 01. The first TIMER_RUN line
  // comes from the request itself, before any frame.
  EXPECT_EQ(Lines(mark), (Strings{"XEMVIDEO", "TIMER_RUN : 5", "SHOW VIDEO: 02 False"}));
  EXPECT_TRUE(Waiting());

  int frames = 0;
  while (done.calls() == 0 && frames < 3000) {
    // Looked at before the step, so the overlay must last until the frame that expires but may be
    // gone after it.
    EXPECT_TRUE(Waiting()) << "frame " << frames;
    Frames(1);
    ++frames;
  }
  // Steps such as 0.02 are not exact in binary, so repeated subtraction can cross zero a frame
  // early or late.
  EXPECT_NEAR(frames, GetParam().frames, 1);
  EXPECT_EQ(*done.values, std::vector<bool>{false});
  // For 250 frames this is 1 line from the request and 249 from frames; the frame that expires
  // adds none.
  EXPECT_EQ(CountStarting(mark, "TIMER_RUN : "), frames) << "one line at the request, then one per frame";
  EXPECT_TRUE(Logged(mark, "STATE: 03 "));
  EXPECT_FALSE(Waiting());
  EXPECT_TRUE(manager().onComplete) << "the completion stays set after the wait";

  Frames(400);
  // onComplete is still set, so a second call would be possible; the extra frames show that the
  // expiry does not repeat.
  EXPECT_EQ(done.calls(), 1u);
  EXPECT_FALSE(root().isShowAoA) << "no full-screen ad has been hidden since the request";
}

INSTANTIATE_TEST_SUITE_P(FixedStep, RewardedWait,
                         ::testing::Values(WaitCase{0.02f, 250}, WaitCase{0.01f, 500}),
                         [](const auto& info) { return info.param.frames == 250 ? "Step20ms" : "Step10ms"; });

// ---------------------------------------------------------------- a video comes during the wait

TEST_F(RewardedTest, AVideoThatLoadsDuringTheWaitIsShownAndClosingItEarlyLeavesTheCompletionPending) {
  // With no fill at start-up nothing is ready, so the request has to take the waiting path.
  Fill(kMediation, kRewarded, false);
  Launch();
  Fill(kMediation, kRewarded, true);  // the wait's own load fills
  const std::int64_t mark = Mark();
  Completion done;
  manager().ShowVideoReward(done.Fn());
  Seconds(0.6);
  EXPECT_TRUE(Logged(mark, "STATE: 01 "));
  EXPECT_TRUE(OnStage(kMediation, kRewarded));
  EXPECT_TRUE(manager().watchVideoSucc);
  EXPECT_FALSE(Waiting());
  const int ticks = CountStarting(mark, "TIMER_RUN : ");
  Frames(5);
  EXPECT_EQ(CountStarting(mark, "TIMER_RUN : "), ticks) << "the wait has ended";

  // Compare ClosedEarly below: there the video starts at once and the completion is dropped soon
  // after the close. Here watchVideoSucc was already true without a reward, and the completion
  // stays.
  ASSERT_TRUE(ads->CloseAd(kMediation, kRewarded));
  Frames(400);
  EXPECT_EQ(done.calls(), 0u);
  EXPECT_TRUE(manager().onComplete) << "the wait started the video, so the close keeps the completion";
  EXPECT_FALSE(manager().watchVideoSucc);
}

// A video that becomes ready on the very frame the wait expires: the wait shows it and then
// runs its expiry, so the completion hears false at once and true once the reward comes.
class RewardedQuarterFrames : public RewardedTest {
 protected:
  static constexpr double kFrame = 0.25;  // exact, so a load's latency lands on a chosen frame
  RewardedQuarterFrames() : RewardedTest({.frame = kFrame}) {}
};

// The first request measures the wait in frames; the second gives its load exactly that latency,
// so that the load and the expiry fall on one frame.
TEST_F(RewardedQuarterFrames, AVideoReadyOnTheLastFrameOfTheWaitGetsFalseAtOnceAndTrueOnItsReward) {
  Fill(kMediation, kRewarded, false);
  Launch();
  Completion probe;
  manager().ShowVideoReward(probe.Fn());
  const int expiry = FramesUntilCalled(probe);
  ASSERT_EQ(*probe.values, std::vector<bool>{false});

  AdConfig config = ads->config();
  // Frames turned into seconds: a measured wait of 250 frames would give 250 * 0.25 = 62.5.
  config.mediation.rewarded.latency = expiry * kFrame;
  // Has to precede the second request, whose own load must already use the new latency.
  ads->Configure(config);
  Fill(kMediation, kRewarded, true);
  const std::int64_t mark = Mark();
  Completion done;
  manager().ShowVideoReward(done.Fn());
  // One frame short of the expiry, neither the answer nor the video may have come.
  Frames(expiry - 1);
  EXPECT_EQ(done.calls(), 0u);
  EXPECT_FALSE(ads->fullscreenAd());
  Frames(1);
  EXPECT_EQ(*done.values, std::vector<bool>{false});
  EXPECT_TRUE(OnStage(kMediation, kRewarded));
  Strings states;
  for (const std::string& line : Lines(mark))
    if (line.starts_with("STATE: ")) states.push_back(line);
  EXPECT_EQ(states, (Strings{"STATE: 01 ", "STATE: 03 "}));
  EXPECT_FALSE(Waiting());

  ASSERT_TRUE(ads->EarnReward(kMediation, kRewarded));
  Frames(1);
  // Both answers reach the same completion, because the expiry leaves onComplete set for the
  // reward to find.
  EXPECT_EQ(*done.values, (std::vector<bool>{false, true}));
  EXPECT_EQ(*probe.values, std::vector<bool>{false}) << "the replaced completion hears nothing more";
}

// ---------------------------------------------------------------- never called

struct NeverCase {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  bool startsReady;  // a video is loaded when the request comes
  // Makes the request with `done`, then plays the case out; checks what is special to it.
  void (*play)(RewardedTest& t, const Completion& done);
};

// The fixture's helpers are public, so the plain functions below can drive it through a reference.
class RewardedNever : public RewardedTest, public ::testing::WithParamInterface<NeverCase> {};

// With isShowAds false the request returns before it logs or stores anything, although a video is
// ready.
void AdsOff(RewardedTest& t, const Completion& done) {
  t.root().isShowAds = false;
  const std::int64_t mark = t.Mark(), events = t.EventMark();
  t.manager().ShowVideoReward(done.Fn());
  EXPECT_TRUE(t.Lines(mark).empty()) << "not even XEMVIDEO";
  EXPECT_FALSE(t.manager().onComplete);
  EXPECT_TRUE(t.EventNames(EventStream::Attribution, events).empty());
  EXPECT_FALSE(t.ads->fullscreenAd());
}

// Gets one step further than AdsOff: XEMVIDEO is logged, then the request gives up without using
// the ready video.
void Offline(RewardedTest& t, const Completion& done) {
  t.engine->application().SetInternetReachable(false);
  const std::int64_t mark = t.Mark(), events = t.EventMark();
  t.manager().ShowVideoReward(done.Fn());
  EXPECT_EQ(t.Lines(mark), Strings{"XEMVIDEO"});
  EXPECT_FALSE(t.manager().onComplete) << "stored and cleared again at once";
  EXPECT_TRUE(t.EventNames(EventStream::Attribution, events).empty());
  EXPECT_FALSE(t.ads->fullscreenAd());
  EXPECT_FALSE(t.Waiting());
  EXPECT_TRUE(t.root().isShowAoA);
}

// Closes a ready video without a reward. Stepping the two frames one by one pins the delay:
// onComplete outlives the hidden notification and is gone a frame later.
void ClosedEarly(RewardedTest& t, const Completion& done) {
  t.manager().ShowVideoReward(done.Fn());
  t.Frames(1);
  ASSERT_TRUE(t.ads->CloseAd(kMediation, kRewarded));
  t.Frames(1);  // the hidden notification
  EXPECT_TRUE(t.manager().onComplete);
  t.Frames(1);  // one frame later the pending completion is dropped
  EXPECT_FALSE(t.manager().onComplete);
}

// Pressing X in mid-wait lowers the overlay and stops the countdown, but gives the caller no
// answer, not even false.
void XPressed(RewardedTest& t, const Completion& done) {
  t.manager().ShowVideoReward(done.Fn());
  t.Frames(10);
  const std::int64_t mark = t.Mark();
  ASSERT_TRUE(t.manager().btn_X_ads->Click());
  EXPECT_EQ(t.Lines(mark), Strings{"STATE: 05 False"});
  EXPECT_FALSE(t.Waiting());
  t.Frames(5);
  EXPECT_EQ(t.CountStarting(mark, "TIMER_RUN : "), 0) << "the wait has stopped";
  EXPECT_TRUE(t.manager().onComplete) << "neither called nor cleared";
}

// A failed display is not an answer either: the completion hears nothing and stays in onComplete
// while a new video loads.
void DisplayFailure(RewardedTest& t, const Completion& done) {
  const std::int64_t mark = t.Mark();
  t.manager().ShowVideoReward(done.Fn());
  ASSERT_TRUE(t.ads->FailDisplay(kMediation, kRewarded));
  t.Frames(1);
  EXPECT_TRUE(t.Logged(mark, "Rewarded ad failed to display with error code: DisplayFailed"));
  EXPECT_TRUE(t.manager().onComplete) << "the completion stays pending";
  t.Seconds(0.6);
  EXPECT_TRUE(t.manager().isAvableVideo()) << "a new load follows the failure";
}

// A second request during the wait takes over onComplete and restarts the countdown, so the first
// completion is forgotten without a call.
void Replaced(RewardedTest& t, const Completion& done) {
  t.manager().ShowVideoReward(done.Fn());
  t.Frames(5);
  Completion second;
  const std::int64_t mark = t.Mark();
  t.manager().ShowVideoReward(second.Fn());
  t.Frames(10);
  // 1 line from the request and 10 from the frames. If the old countdown were still running beside
  // the new one, there would be 21.
  EXPECT_EQ(t.CountStarting(mark, "TIMER_RUN : "), 11) << "one wait runs: one line per frame";
  t.Frames(300);
  EXPECT_EQ(*second.values, std::vector<bool>{false}) << "the newer request gets the expiry";
}

TEST_P(RewardedNever, TheCompletionIsNeverCalled) {
  if (!GetParam().startsReady) Fill(kMediation, kRewarded, false);
  Launch();
  // Each case relies on its starting state; without a ready video, ClosedEarly would test the wait
  // and have no ad to close.
  ASSERT_EQ(manager().isAvableVideo(), GetParam().startsReady);
  Completion done;
  GetParam().play(*this, done);
  Frames(400);  // longer than any wait
  EXPECT_EQ(done.calls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedNever,
                         ::testing::Values(NeverCase{"AdsOff", true, &AdsOff},
                                           NeverCase{"Offline", true, &Offline},
                                           NeverCase{"ClosedEarly", true, &ClosedEarly},
                                           NeverCase{"XPressed", false, &XPressed},
                                           NeverCase{"DisplayFailure", true, &DisplayFailure},
                                           NeverCase{"Replaced", false, &Replaced}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::testing
