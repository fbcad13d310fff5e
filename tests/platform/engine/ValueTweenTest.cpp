// The value tween: its steps, delay, completion and the one-tween-per-owner rule.
#include "platform/engine/ValueTween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Quarter-second frames keep every step value exact in binary floating point.
constexpr double kFrame = 0.25;

struct Owner : Component {};

class ValueTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void Frames(int n) { zv::testing::Frames(engine, n, kFrame); }
  // Starts a tween that writes its steps and its completion into `events`.
  bool Start(Owner& owner, float from, float to, float duration, float delay, const std::string& tag = "") {
    // Passes on whether the tween was started, which is false for a hidden owner.
    return Tween(
        owner, from, to, duration, delay,
        [this, tag](float v) {
          // The tag is captured by value because the callbacks run in later frames, after Start
          // has returned.
          events.push_back(tag + std::to_string(v) + "@" + std::to_string(engine.frameCount()));
        },
        [this, tag] { events.push_back(tag + "done@" + std::to_string(engine.frameCount())); });
  }
  Engine engine;
  // Its initializer uses the engine, so the engine must be declared above it.
  Owner& owner = engine.CreateObject("owner").AddComponent<Owner>();
  std::vector<std::string> events;
};

// Formats a step just as the callback in Start does, so that the event lists can be compared as
// text.
std::string S(float v, int frame) { return std::to_string(v) + "@" + std::to_string(frame); }

TEST_F(ValueTweenTest, StepsLinearlyFromExactlyFromToExactlyToThenCompletes) {
  ASSERT_TRUE(Start(owner, 10, 20, 1.0f, 0));
  EXPECT_TRUE(events.empty()) << "a zero delay still waits for the next frame";
  EXPECT_TRUE(ValueTween::Of(engine).IsTweening(owner));
  Frames(6);
  // The first step is at exactly 10, then each quarter second adds 2.5 until 20 in frame 5; the
  // sixth frame adds nothing.
  EXPECT_EQ(events,
            (std::vector<std::string>{S(10, 1), S(12.5f, 2), S(15, 3), S(17.5f, 4), S(20, 5), "done@5"}));
  EXPECT_FALSE(ValueTween::Of(engine).IsTweening(owner)) << "the record goes once the completion has run";
}

TEST_F(ValueTweenTest, DelayIsWaitedOnScaledTimeAndElapsedGrowsByScaledTime) {
  engine.SetTimeScale(0.5f);  // each frame is 0.125 s of game time
  Start(owner, 0, 1, 0.25f, 0.25f);
  Frames(1);
  EXPECT_TRUE(events.empty());
  Frames(4);
  // The 0.25 s delay takes two frames of 0.125 s, so the first step falls in frame 2. The next
  // frame is halfway through the duration and the one after ends it.
  EXPECT_EQ(events, (std::vector<std::string>{S(0, 2), S(0.5f, 3), S(1, 4), "done@4"}));
}

TEST_F(ValueTweenTest, ZeroDurationStepsStraightToTheEndOnTheNextFrame) {
  Start(owner, 3, 7, 0, 0);
  EXPECT_TRUE(events.empty());
  Frames(1);
  // With no duration there is no step at the starting value 3.
  EXPECT_EQ(events, (std::vector<std::string>{S(7, 1), "done@1"}));
}

TEST_F(ValueTweenTest, ANewTweenOnTheSameOwnerStopsTheOldOneWithoutItsCompletion) {
  Start(owner, 0, 100, 1.0f, 0, "a");
  Owner& other = engine.CreateObject("other").AddComponent<Owner>();
  Start(other, 0, 1, 0.25f, 0, "o");
  Frames(2);
  // Replaces "a" between frames 2 and 3, after its step at 25; "b" then begins in frame 3.
  Start(owner, 5, 6, 0.25f, 0, "b");
  Frames(6);
  EXPECT_EQ(events, (std::vector<std::string>{"a" + S(0, 1), "o" + S(0, 1), "a" + S(25, 2), "o" + S(1, 2),
                                              "odone@2", "b" + S(5, 3), "b" + S(6, 4), "bdone@4"}))
      << "another owner's tween is untouched; the stopped one never steps or completes again";
}

TEST_F(ValueTweenTest, ACompletionMayStartTheOwnersNextTween) {
  // The step callback is left empty, which is allowed. The completion starts a successor while the
  // finished tween is still being wound up, so the cleanup must remove only its own record.
  Tween(owner, 0, 1, 0, 0, {}, [&] {
    events.push_back("first done");
    Start(owner, 1, 2, 0.25f, 0, "next");
  });
  Frames(1);
  EXPECT_TRUE(ValueTween::Of(engine).IsTweening(owner))
      << "the finished tween must not drop its successor's record";
  Frames(3);
  EXPECT_EQ(events,
            (std::vector<std::string>{"first done", "next" + S(1, 2), "next" + S(2, 3), "nextdone@3"}));
}

TEST_F(ValueTweenTest, HidingOrDestroyingTheOwnerStopsTheTweenWithoutCompletion) {
  Start(owner, 0, 1, 0.5f, 0);
  Frames(1);
  owner.object().SetActive(false);
  // Shown again before the next frame, the owner is active throughout the frames that follow, yet
  // the stopped tween does not resume.
  owner.object().SetActive(true);
  Frames(4);
  EXPECT_EQ(events, (std::vector<std::string>{S(0, 1)}));

  Owner& doomed = engine.CreateObject("doomed").AddComponent<Owner>();
  Start(doomed, 0, 1, 0.5f, 0);
  // The object lives until the end of the next frame, so its tween still makes one step.
  engine.Destroy(&doomed.object());
  Frames(4);
  EXPECT_EQ(events.size(), 2u) << "one step in the frame whose end destroys the owner, then nothing";
  Start(owner, 0, 1, 0, 0);  // prunes the dead owner's record; must not touch freed memory
  Frames(1);
  // Frame 10 is the sum of the 1, 4, 4 and 1 frames run in this test.
  EXPECT_EQ(events.back(), "done@10");
}

TEST_F(ValueTweenTest, AHiddenOwnerStartsNothing) {
  owner.object().SetActive(false);
  EXPECT_FALSE(Start(owner, 0, 1, 0.5f, 0));
  EXPECT_FALSE(ValueTween::Of(engine).IsTweening(owner));
}

}  // namespace
}  // namespace zv
