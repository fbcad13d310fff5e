// Delayed calls and resumable routines: scaled time, hidden owners, destruction.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Steps an engine by fixed frame lengths and checks when delayed calls, routines and fixed steps
// run, then tests the random ranges and the calendar clock. Caller counts the calls made through
// Invoke, and Runner records how far a routine has come. At this frame length a delay of half a
// second falls due on frame 30, so several tests look one frame early and again on the due frame.
// Time scale, hiding, destruction and a system that holds game time are varied in between.
constexpr double kFrame = 1.0 / 60;

struct Caller : Component {
  int fired = 0;
  int other = 0;
  double firedAt = -1;
  void Fire() {
    ++fired;
    // Keeps the scaled time of the call, so a test can tell when it fired and not only that it
    // did.
    firedAt = Engine::Current().time();
  }
  void Other() { ++other; }
};

struct Runner : Component {
  std::vector<std::string> steps;
  // Each push marks one resumption, so the number of steps tells the position: 1 while waiting for
  // the seconds, 2 while waiting for the next frame, 3 when finished.
  Routine Waits(float seconds) {
    steps.push_back("begin");
    co_await Seconds(seconds);
    steps.push_back("after-seconds");
    co_await NextFrame();
    steps.push_back("after-frame");
  }
  // Never finishes by itself. It ticks once inside the starting call and once for each frame it is
  // resumed in, until it is stopped or its owner is hidden or destroyed.
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await NextFrame();
    }
  }
};

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void Frames(int n) { zv::testing::Frames(engine, n, kFrame); }
  Engine engine;
};

TEST_F(TimersTest, DelayedCallFiresOnScaledTime) {
  Caller& c = engine.CreateObject("c").AddComponent<Caller>();
  c.Invoke(&Caller::Fire, 0.5f);
  Frames(29);
  EXPECT_EQ(c.fired, 0);
  Frames(1);
  EXPECT_EQ(c.fired, 1);
  engine.SetTimeScale(0.5f);
  c.Invoke(&Caller::Fire, 0.5f);
  // At half speed the same delay takes 60 frames; 59 of them add up to about 0.49 s.
  Frames(59);
  EXPECT_EQ(c.fired, 1);
  Frames(1);
  EXPECT_EQ(c.fired, 2);
}

TEST_F(TimersTest, DelayedCallsFireWhileHiddenAndDieWithTheirObject) {
  SceneObject& o = engine.CreateObject("o");
  Caller& c = o.AddComponent<Caller>();
  c.Invoke(&Caller::Fire, 0.1f);
  o.SetActive(false);
  // The delay of 0.1 s is six frames, so ten leave room to spare.
  Frames(10);
  EXPECT_EQ(c.fired, 1);

  SceneObject& doomed = engine.CreateObject("doomed");
  doomed.AddComponent<Caller>().Invoke(&Caller::Fire, 0.1f);
  engine.Destroy(&doomed);
  Frames(10);  // would crash under ASan if the call outlived its object
  SUCCEED();
}

TEST_F(TimersTest, SeveralPendingCallsAllLandInOrder) {
  Caller& c = engine.CreateObject("c").AddComponent<Caller>();
  // Five requests for the same method stay five calls; a later one does not replace an earlier
  // one. They fall due at frame 39, within the 40 run below, and the shorter delay queued after
  // them is not held up.
  for (int i = 0; i < 5; ++i) c.Invoke(&Caller::Fire, 0.65f);
  c.Invoke(&Caller::Other, 0.2f);
  EXPECT_TRUE(c.IsInvoking(&Caller::Fire));
  Frames(40);
  EXPECT_EQ(c.fired, 5);
  EXPECT_EQ(c.other, 1);
  EXPECT_FALSE(c.IsInvoking(&Caller::Fire));
}

TEST_F(TimersTest, CancelStopsOneMethodOrAll) {
  Caller& c = engine.CreateObject("c").AddComponent<Caller>();
  c.Invoke(&Caller::Fire, 0.1f);
  c.Invoke(&Caller::Other, 0.1f);
  // Cancelling by method leaves the other method's call pending, though both have the same delay.
  c.CancelInvoke(&Caller::Fire);
  Frames(10);
  EXPECT_EQ(c.fired, 0);
  EXPECT_EQ(c.other, 1);
  c.Invoke(&Caller::Fire, 0.1f);
  c.Invoke(&Caller::Other, 0.1f);
  // Without an argument both pending calls go, so the counts stay at the 0 and 1 of the first
  // half.
  c.CancelInvoke();
  Frames(10);
  EXPECT_EQ(c.fired, 0);
  EXPECT_EQ(c.other, 1);
}

TEST_F(TimersTest, ZeroDelayWaitsForTheNextFrame) {
  Caller& c = engine.CreateObject("c").AddComponent<Caller>();
  zv::testing::Frames(engine, 1, kFrame);
  c.Invoke(&Caller::Fire, 0);
  // Even a zero delay does not call the method from inside Invoke, so the caller can finish its
  // own work first.
  EXPECT_EQ(c.fired, 0);
  zv::testing::Frames(engine, 1, kFrame);
  EXPECT_EQ(c.fired, 1);
}

TEST_F(TimersTest, RoutineFirstStepRunsInsideTheStartingCall) {
  Runner& r = engine.CreateObject("r").AddComponent<Runner>();
  r.StartRoutine(r.Waits(1.0f));
  EXPECT_EQ(r.steps, (std::vector<std::string>{"begin"}));
  // Frame 59 is one short of the second. Frame 60 ends the timed wait, and frame 61 ends the
  // one-frame wait and with it the routine, which then leaves the engine's count.
  Frames(59);
  EXPECT_EQ(r.steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(r.steps.size(), 2u);
  Frames(1);
  EXPECT_EQ(r.steps.back(), "after-frame");
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(TimersTest, SecondsWaitStandsStillAtTimeScaleZero) {
  Runner& r = engine.CreateObject("r").AddComponent<Runner>();
  engine.SetTimeScale(0);
  r.StartRoutine(r.Waits(0.1f));
  // Ten seconds of frames add nothing to scaled time, so the full 0.1 s is still to wait
  // afterwards: five frames are about 0.083 s, and the sixth completes it.
  Frames(600);
  EXPECT_EQ(r.steps.size(), 1u);
  engine.SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(r.steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(r.steps.size(), 2u);
}

TEST_F(TimersTest, StoppedRoutinesNeverStepAgain) {
  SceneObject& o = engine.CreateObject("r");
  Runner& r = o.AddComponent<Runner>();
  RoutineHandle h = r.StartRoutine(r.Forever());
  Frames(2);
  // One tick inside the starting call and one for each of the two frames.
  EXPECT_EQ(r.steps.size(), 3u);
  r.StopRoutine(h);
  Frames(3);
  EXPECT_EQ(r.steps.size(), 3u);

  r.StartRoutine(r.Forever());
  o.SetActive(false);
  o.SetActive(true);
  Frames(3);
  // The fourth step is the new routine's first tick. Hiding stopped it before any frame ran, and
  // showing the owner again does not resume it.
  EXPECT_EQ(r.steps.size(), 4u) << "hiding the owner stops its routines";

  r.StartRoutine(r.Forever());
  engine.Destroy(&o);
  Frames(3);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(TimersTest, FixedStepsFollowScaledTime) {
  struct Counter : EngineSystem {
    explicit Counter(Engine&) {}
    int steps = 0;
    void FixedStep(float) override { ++steps; }
  };
  Counter& counter = engine.System<Counter>();
  Frames(60);
  // One second of scaled time gives 50 steps, one every 0.02 s, although 60 frames were run: steps
  // follow time and not the frame count.
  EXPECT_EQ(counter.steps, 50);
  engine.SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(counter.steps, 50);
}

TEST_F(TimersTest, ASystemThatHoldsGameTimeStopsScaledTimeNotFrames) {
  struct Cover : EngineSystem {
    explicit Cover(Engine&) {}
    bool covering = false;
    int steps = 0;
    // While this returns true the engine adds nothing to scaled time, but frames and unscaled time
    // go on.
    bool HoldsGameTime() const override { return covering; }
    void FixedStep(float) override { ++steps; }
  };
  Cover& cover = engine.System<Cover>();
  SceneObject& o = engine.CreateObject("o");
  auto& caller = o.AddComponent<Caller>();
  auto& timed = o.AddComponent<Runner>();
  auto& framed = o.AddComponent<Runner>();
  Frames(1);
  caller.Invoke(&Caller::Fire, 0.5f);
  timed.StartRoutine(timed.Waits(0.5f));
  framed.StartRoutine(framed.Forever());

  cover.covering = true;
  // Taken just before the covered stretch, as the baseline for what must stand still and what must
  // advance by 120 frames, or two seconds.
  const double time = engine.time(), unscaled = engine.unscaledTime();
  const int steps = cover.steps;
  Frames(120);
  EXPECT_TRUE(engine.GameTimeHeld());
  EXPECT_EQ(engine.time(), time);
  EXPECT_EQ(engine.deltaTime(), 0.0f);
  EXPECT_NEAR(engine.unscaledTime(), unscaled + 2.0, 1e-6) << "unscaled time runs on";
  EXPECT_EQ(cover.steps, steps) << "no physics";
  EXPECT_EQ(caller.fired, 0);
  EXPECT_EQ(timed.steps.size(), 1u);
  // One tick from the starting call plus one for each of the 120 covered frames.
  EXPECT_EQ(framed.steps.size(), 121u) << "frames go on: a frame-counted routine still steps";
  EXPECT_EQ(engine.timeScale(), 1.0f) << "the time scale itself is left alone";

  cover.covering = false;
  // Thirty frames cover the half second, and one more passes the routine's one-frame wait, which
  // brings it to three steps.
  Frames(31);
  EXPECT_EQ(caller.fired, 1);
  EXPECT_NEAR(caller.firedAt, time + 0.5, 0.02) << "the delay counts only uncovered time";
  EXPECT_EQ(timed.steps.size(), 3u);
  EXPECT_GT(cover.steps, steps);
}

TEST(RandomTest, RangesKeepTheirEndsAndRepeatPerSeed) {
  // Equal seeds give equal sequences only if both generators are asked for the same ranges in the
  // same order, so each draw from one is matched by a draw from the other.
  Random a(42), b(42);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = a.Range(-45, 45);
    ASSERT_EQ(v, b.Range(-45, 45));
    ASSERT_GE(v, -45);
    // Whole-number ranges leave out their upper end, so 44 is the largest value here; the
    // fractional range below may reach its end.
    ASSERT_LT(v, 45);
    sawMin |= v == -45;
    sawMaxMinusOne |= v == 44;
    const float f = a.Range(0.0f, 1.0f);
    ASSERT_EQ(f, b.Range(0.0f, 1.0f));
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  // With 90 possible values and 10000 draws, missing either end is next to impossible, and the
  // fixed seed makes the outcome repeatable.
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(ClockTest, ConvertsAndRollsOverCalendarDates) {
  auto t = LocalDateTime::Parse("2024-12-31T23:59:30");
  ASSERT_TRUE(t);
  // 30 s before midnight plus 45 s is 15 s past it, which carries through day, month and year at
  // once.
  const LocalDateTime next = LocalDateTime::FromSeconds(t->ToSeconds() + 45);
  EXPECT_EQ(next.ToIso(), "2025-01-01T00:00:15");
  EXPECT_EQ(LocalDateTime::FromSeconds(LocalDateTime{2024, 2, 28, 12, 0, 0}.ToSeconds() + 86400).ToIso(),
            "2024-02-29T12:00:00");
  EXPECT_FALSE(LocalDateTime::Parse("2023-02-29T00:00:00"));
  // The date itself is valid; the space in place of the T is what makes it fail.
  EXPECT_FALSE(LocalDateTime::Parse("2023-01-01 00:00:00"));
  Engine engine;
  // Ties the given date to the present unscaled time. Sixty frames of one second then move
  // 23:59:30 on to 00:00:30 of the next day.
  engine.clock().Set(*t, engine.unscaledTime());
  zv::testing::Frames(engine, 60, 1.0);
  EXPECT_EQ(DeviceClock::Now().ToIso(), "2025-01-01T00:00:30");
}

TEST(ClockTest, CalendarSecondsMatchKnownInstantsAndWalkDayByDay) {
  struct Instant {
    const char* iso;
    std::int64_t seconds;
  };
  for (const Instant& i :
       {Instant{"1970-01-01T00:00:00", 0}, Instant{"1969-12-31T23:59:59", -1},
        Instant{"2000-02-29T12:00:00", 951825600}, Instant{"1900-03-01T00:00:00", -2203891200},
        Instant{"0000-03-01T00:00:00", -62162035200}, Instant{"9999-12-31T23:59:59", 253402300799}}) {
    // Each instant is checked in both directions. Those before 1970 are negative and catch a
    // division that rounds toward zero: -1 must be the last second of 1969.
    EXPECT_EQ(LocalDateTime::Parse(i.iso)->ToSeconds(), i.seconds) << i.iso;
    EXPECT_EQ(LocalDateTime::FromSeconds(i.seconds).ToIso(), i.iso);
  }
  // Every day from 1600 to 2400 is one day after the one before, month lengths and leap days included.
  LocalDateTime expected{1600, 1, 1, 6, 30, 0};
  std::int64_t seconds = expected.ToSeconds();
  while (expected.year < 2400) {
    ASSERT_EQ(LocalDateTime::FromSeconds(seconds), expected) << seconds;
    ASSERT_EQ(expected.ToSeconds(), seconds) << expected.ToIso();
    seconds += 86400;
    // The expected date is advanced by hand with DaysInMonth and not by the conversion under test,
    // so a mistake in either one shows up as a mismatch on the next pass.
    if (++expected.day > LocalDateTime::DaysInMonth(expected.year, expected.month)) {
      expected.day = 1;
      if (++expected.month > 12) {
        expected.month = 1;
        ++expected.year;
      }
    }
  }
  EXPECT_EQ(LocalDateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(LocalDateTime::DaysInMonth(2000, 2), 29);
  // A month outside 1 to 12 has no days, so no day number can be valid in it.
  EXPECT_EQ(LocalDateTime::DaysInMonth(2023, 13), 0);
}

// Every date the clock gives keeps a four-digit year: it stops at its latest time, and a time
// out of range is taken as the nearest end.
TEST(ClockTest, StaysWithinItsRange) {
  // The year still has four digits here, but the time already lies past the latest one the clock
  // gives.
  EXPECT_FALSE(DeviceClock::InRange({9999, 12, 31, 22, 0, 0}));
  EXPECT_FALSE(DeviceClock::InRange({1969, 12, 31, 23, 59, 59}));
  EXPECT_TRUE(DeviceClock::InRange(DeviceClock::kLatest));
  DeviceClock clock;
  clock.Set(DeviceClock::kLatest, 0);
  // The limit holds for the time read and not only for the time set: the clock starts at its
  // latest value and stays there however many seconds pass.
  EXPECT_EQ(clock.At(1e12), DeviceClock::kLatest);
  clock.Set({9999, 12, 31, 22, 0, 0}, 0);
  EXPECT_EQ(clock.At(0), DeviceClock::kLatest);
  clock.Set({1900, 1, 1, 0, 0, 0}, 0);
  EXPECT_EQ(clock.At(0), DeviceClock::kEarliest);
}

}  // namespace
}  // namespace zv
