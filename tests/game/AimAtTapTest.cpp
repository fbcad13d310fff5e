// A tap drops where it was made: the finger goes down at x = −4 (the dropper waits at 0),
// stays for n frames (1/60 s each) and lifts; the released ball's x is read through the
// driver, as a player's tap would be measured. A 100 ms tap (6 frames) must land within a
// quarter of the held ball's width of the finger; a 16 ms touch moves the dropper one
// frame's worth of its speed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

struct Tap {
  int frames;      // how long the finger stays down
  double landsAt;  // where the released ball must be
  double tolerance;
};

constexpr double kFinger = -4;
constexpr double kQuarterOfATwo = 0.25 * 2 * 0.42;  // the held ball of a fresh run is a 2

class AimAtTapTest : public DriverFixture, public ::testing::WithParamInterface<Tap> {};

TEST_P(AimAtTapTest, TheBallLandsUnderTheFinger) {
  const Tap& tap = GetParam();
  ASSERT_EQ(IntoPlay(), "MainGame");
  ASSERT_EQ(Send(R"({"cmd":"state"})")["dropper"]["x"].get<double>(), 0.0);
  const std::string at = R"(,"x":)" + std::to_string(kFinger) + R"(,"y":0})";
  Send(R"({"cmd":"pointer","phase":"down")" + at);
  Send(R"({"cmd":"frames","n":1})");
  if (tap.frames > 1) {
    Send(R"({"cmd":"pointer","phase":"move")" + at);
    Send(R"({"cmd":"frames","n":)" + std::to_string(tap.frames - 1) + "}");
  }
  Send(R"({"cmd":"pointer","phase":"up")" + at);
  Send(R"({"cmd":"frames","n":1})");
  const CommandAnswer state = Send(R"({"cmd":"state"})");
  ASSERT_EQ(state["balls"].size(), 1u) << state.dump();
  EXPECT_NEAR(state["balls"][0]["x"].get<double>(), tap.landsAt, tap.tolerance)
      << "after " << tap.frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Taps, AimAtTapTest,
                         ::testing::Values(Tap{1, -100.0 / 60, 0.01},  // one frame at 100 units/s
                                           Tap{6, kFinger, kQuarterOfATwo}, Tap{12, kFinger, kQuarterOfATwo},
                                           Tap{48, kFinger, kQuarterOfATwo}),
                         [](const ::testing::TestParamInfo<Tap>& info) {
                           return std::to_string(info.param.frames) + "Frames";
                         });

}  // namespace
}  // namespace zv::testing
