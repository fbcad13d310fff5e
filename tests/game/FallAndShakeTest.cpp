// How play feels in time, measured through the driver as a player's session would be: a ball
// released at the dropper lies on the empty floor well within two seconds, and a paid shake or
// a continue after a loss throws a settled field about, keeps every ball inside and lets the
// field settle again, with or without reduced motion (which only keeps the camera still).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "game/Tier.h"
#include "scenes/FieldLayout.h"
#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

constexpr double kRestSpeed = 0.05;    // units per second: a ball slower than this lies still
constexpr int kFrameRate = 60;         // the driver's default frame
constexpr int kFallFrames = 102;       // 1.7 s
constexpr int kDisplacedFrames = 120;  // the shake's throw is judged over its first 2 s
constexpr int kSettleFrames = 180;     // and the field is still again within 3 s
// A continue also clears a random share of the balls (about two in three), and what is left
// slides into the holes under the balls' damping for a while, whether or not the board throws
// it: 3.1 s with the throw switched off; 3.4 s and 5.6 s with it here, as the clearing falls.
// Its field has to come to rest, within 8 s.
constexpr int kContinueSettleFrames = 480;

struct Ball {
  int tier = 0;
  double x = 0, y = 0, speed = 0;
};

class FeelTest : public DriverFixture {
 protected:
  void EnterGame(bool reducedMotion = false) {
    Send(R"({"cmd":"ads","network":"second","unit":"appopen","action":"nofill"})");
    if (reducedMotion)
      Send(R"({"cmd":"set_pref","store":"plain","key":"ReducedMotion","type":"int","value":1})");
    Send(R"({"cmd":"seconds","s":5})");
    ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  }
  std::map<long, Ball> Field() {
    std::map<long, Ball> balls;
    const CommandAnswer state = Send(R"({"cmd":"state"})");
    for (const auto& b : state["balls"])
      balls[b["id"].get<long>()] = {b["tier"].get<int>(), b["x"].get<double>(), b["y"].get<double>(),
                                    std::hypot(b["vx"].get<double>(), b["vy"].get<double>())};
    return balls;
  }
  static double Fastest(const std::map<long, Ball>& balls) {
    double v = 0;
    for (const auto& [id, b] : balls) v = std::max(v, b.speed);
    return v;
  }
  static double Radius(int tier) { return FindTier(tier)->radius; }
  void Frame() { Send(R"({"cmd":"frames","n":1})"); }
  std::vector<double> Camera() { return Send(R"({"cmd":"object","path":"Main Camera"})")["position"]; }
};

TEST_F(FeelTest, ABallReleasedAtTheDropperLiesOnTheEmptyFloorWithinOnePointSevenSeconds) {
  EnterGame();
  Send(R"({"cmd":"pointer","phase":"down","x":0,"y":0})");
  Frame();
  Send(R"({"cmd":"pointer","phase":"up","x":0,"y":0})");
  Frame();
  const double floorY = -field::kCameraSize + Radius(2);
  int frames = 1;  // the release
  for (; frames <= 2 * kFallFrames; ++frames, Frame()) {
    const std::map<long, Ball> balls = Field();
    ASSERT_EQ(balls.size(), 1u);
    const Ball& b = balls.begin()->second;
    if (b.speed < kRestSpeed && std::fabs(b.y - floorY) < 0.02) break;
  }
  RecordProperty("fall_frames", frames);
  EXPECT_LE(frames, kFallFrames) << "a 2 takes " << frames << " frames from the dropper to rest on the floor";
}

// The two ways a player pays for the board's bounce.
enum class Throw { Shake, Continue };

// Twenty balls of the droppable tiers packed in three rows on the floor, each row's tiers
// shifted so that no two of a tier touch: it settles without a merge, and so does a shake.
class ShakeFeelTest : public FeelTest, public ::testing::WithParamInterface<std::tuple<Throw, bool>> {
 protected:
  std::map<long, Ball> SettledField() {
    constexpr int kTierOrder[5] = {2, 4, 8, 16, 32};
    constexpr struct {
      int balls;
      double y;
      int shift;
    } kRows[] = {{7, -6.4, 0}, {6, -5.2, 2}, {7, -4.0, 4}};
    for (const auto& row : kRows)
      for (int i = 0; i < row.balls; ++i)
        Spawn(kTierOrder[(i + row.shift) % 5], 1.4 * i - 0.7 * (row.balls - 1), row.y);
    Send(R"({"cmd":"seconds","s":1})");  // spawned at rest, they start to fall first
    std::map<long, Ball> balls = Field();
    for (int i = 0; i < 10 * kFrameRate && Fastest(balls) >= kRestSpeed; ++i, balls = Field()) Frame();
    return balls;
  }
  // The field left by a loss over the settled field: a ball dropped into the lose trigger, on
  // past the result list to the lose panel, and everything still again.
  std::map<long, Ball> LostField() {
    SettledField();
    LoseByDropping();
    for (int i = 0; i < 10 * kFrameRate && !PanelShown("PanelLose"); ++i) Frame();
    std::map<long, Ball> balls = Field();
    for (int i = 0; i < 10 * kFrameRate && Fastest(balls) >= kRestSpeed; ++i, balls = Field()) Frame();
    return balls;
  }
  // Buys the shake with a rewarded video, up to the frame in which the reward is granted (the
  // lose trigger goes off).
  void ConfirmShake() {
    Send(R"({"cmd":"tap","path":"*/BtnRung"})");
    Send(R"({"cmd":"tap","path":"*/PanelRewardConfim/BtnConfirm"})");
    WatchTheVideo();
  }
  // Buys the continue on the lose panel in the same way.
  void ConfirmContinue() {
    ASSERT_TRUE(PanelShown("PanelLose")) << "no lose panel to continue from";
    Send(R"({"cmd":"tap","path":"*/PanelLose/BtnContinue"})");
    WatchTheVideo();
  }
  void WatchTheVideo() {
    for (int i = 0; i < 10 * kFrameRate && !Ads("rewarded", "status")["showing"].get<bool>(); ++i) Frame();
    ASSERT_TRUE(Ads("rewarded", "status")["showing"].get<bool>()) << "the video never came";
    Ads("rewarded", "reward");
    Frame();
    Ads("rewarded", "close");
    for (int i = 0; i < kFrameRate && Active("objLose"); ++i) Frame();
    ASSERT_FALSE(Active("objLose")) << "no bounce after the video";
  }
};

TEST_P(ShakeFeelTest, APaidBounceThrowsASettledFieldAboutKeepsItInsideAndLetsItSettle) {
  const auto [way, reduced] = GetParam();
  EnterGame(reduced);
  const std::map<long, Ball> before = way == Throw::Shake ? SettledField() : LostField();
  if (way == Throw::Shake)
    ASSERT_EQ(before.size(), 20u) << "nothing merged while the field settled";
  else
    ASSERT_GE(before.size(), 20u) << "the loss left the field of twenty";
  ASSERT_LT(Fastest(before), kRestSpeed) << "the field never settled";
  const std::vector<double> cameraAtRest = Camera();
  if (way == Throw::Shake)
    ConfirmShake();
  else
    ConfirmContinue();
  if (HasFatalFailure()) return;

  double largestMean = 0;
  int settledAt = 0;  // the first frame from which every ball lies still
  int loseBackAt = 0;
  bool cameraMoved = false;
  // A second past the settling time, so a field that only paused (at the top of its jump) counts
  // as moving.
  const int settleLimit = way == Throw::Shake ? kSettleFrames : kContinueSettleFrames;
  for (int frame = 1; frame <= settleLimit + kFrameRate; ++frame) {
    Frame();
    const std::map<long, Ball> now = Field();
    double sum = 0;
    int kept = 0;
    for (const auto& [id, b] : now) {
      // Out of the field as the soak counts it: the centre past a wall or the floor.
      EXPECT_LT(std::fabs(b.x), field::kHalfWidth) << "frame " << frame;
      EXPECT_GT(b.y, -field::kCameraSize) << "frame " << frame;
      if (const auto was = before.find(id); was != before.end()) {
        sum += std::hypot(b.x - was->second.x, b.y - was->second.y);
        ++kept;
      }
    }
    if (frame <= kDisplacedFrames && kept > 0) largestMean = std::max(largestMean, sum / kept);
    if (Fastest(now) >= kRestSpeed) settledAt = frame + 1;
    cameraMoved = cameraMoved || Camera() != cameraAtRest;
    if (!loseBackAt && Active("objLose")) {
      loseBackAt = frame;
      for (const auto& [id, b] : now)
        EXPECT_LT(b.y + Radius(b.tier), field::kLoseLineY) << "a " << b.tier << " lies in the lose trigger";
    }
  }
  RecordProperty("mean_displacement", std::to_string(largestMean));
  RecordProperty("settle_frames", settledAt);
  RecordProperty("lose_back_frame", loseBackAt);
  EXPECT_GE(largestMean, 0.3) << "the throw moves the balls";
  const std::string throwName = way == Throw::Shake
                                    ? "shake"
                                    : "continue (it thinned the field from " + std::to_string(before.size()) +
                                          " balls to " + std::to_string(Field().size()) + ")";
  EXPECT_LE(settledAt, settleLimit) << "still moving " << settleLimit / kFrameRate << " s after the "
                                    << throwName;
  EXPECT_NEAR(loseBackAt, 1.7 * kFrameRate, 2) << "the lose trigger rests 1.7 s";
  EXPECT_FALSE(PanelShown("PanelLose"));
  EXPECT_FALSE(PanelShown("PaneLeaderBoard"));
  EXPECT_EQ(cameraMoved, !reduced) << "reduced motion keeps the camera still, and only the camera";
}

INSTANTIATE_TEST_SUITE_P(WayAndMotion, ShakeFeelTest,
                         ::testing::Combine(::testing::Values(Throw::Shake, Throw::Continue),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Throw, bool>>& info) {
                           return std::string(std::get<0>(info.param) == Throw::Shake ? "Shake"
                                                                                      : "Continue") +
                                  (std::get<1>(info.param) ? "ReducedMotion" : "FullMotion");
                         });

}  // namespace
}  // namespace zv::testing
