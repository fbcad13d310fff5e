// What the field shows a newcomer and keeps readable for everyone: the how-to-play hint of a
// device's first launch (until the first drop, never again, never on a device that has played
// an older version), and the held ball drawn translucent over the pile's numbers.
#include <gtest/gtest.h>

#include <string>

#include "game/FirstDropHint.h"
#include "game/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/present/SpriteRenderer.h"
#include "storage/GameData.h"
#include "storage/UtilGame.h"
#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

// Drives the whole app by JSON commands: Send passes one on and returns its answer, while the
// helpers wrap the steps the tests share. After a relaunch a test calls Start again, because
// HintShown reads the scene in play.
class FirstLaunchTest : public DriverFixture {
 protected:
  // ASSERT_EQ needs a void function, and a failure leaves only this helper: the test that called
  // it runs on.
  void Start() { ASSERT_EQ(IntoPlay(), "MainGame"); }
  bool HintShown() { return Active("HowToPlay"); }
  // The two frames let the game act on the touch before the caller counts balls or looks for the
  // hint.
  void Drop(double x) {
    Press(x, 3);
    Send(R"({"cmd":"frames","n":2})");
  }
};

TEST_F(FirstLaunchTest, TheHintShowsUntilTheFirstDropWhichItDoesNotTakeAndNeverAgain) {
  Start();
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(Send(R"({"cmd":"object","path":"HowToPlay/Caption"})")["text"], "Drag to aim, lift to drop");
  // Three seconds without a touch would expose a hint that closes on a timer. The zero balls
  // checked after it make the later count of one the work of Drop alone.
  Send(R"({"cmd":"seconds","s":3})");
  EXPECT_TRUE(HintShown()) << "it waits for the player";
  EXPECT_EQ(Balls(), 0u);

  Drop(-2);
  EXPECT_EQ(Balls(), 1u) << "the first release drops a ball: the hint takes no touch";
  EXPECT_FALSE(HintShown());
  // A key that was not stored reads as the default 0 and fails the comparison, so 1 proves that
  // the drop wrote it.
  EXPECT_EQ(Send(R"({"cmd":"prefs"})")["plain"].value(std::string(FirstDropHint::kSeenKey), 0), 1);
  const CommandAnswer inter =
      Send(R"({"cmd":"ads","network":"mediation","unit":"interstitial","action":"status"})");
  EXPECT_FALSE(inter["showing"].get<bool>()) << "no ad comes with it";
  const CommandAnswer panels = Send(R"({"cmd":"panels"})");
  // The answer maps each panel's name to its shown flag; "ok" belongs to the answer itself and is
  // passed over.
  for (const auto& [panel, shown] : panels.items())
    if (panel != "ok") {
      EXPECT_FALSE(shown.get<bool>()) << panel << ": the hint is no panel";
    }

  Send(R"({"cmd":"relaunch"})");
  Start();
  EXPECT_FALSE(HintShown()) << "once on a device";
}

TEST_F(FirstLaunchTest, ADeviceThatPlayedAnOlderVersionDoesNotSeeTheHint) {
  // What an older version leaves in the tamper-resistant store.
  for (const std::string_view stored : {GameData::kBestScore, GameData::kLe128, GameData::kN64}) {
    const std::string key = UtilGame::DataKey(stored, "none");
    SCOPED_TRACE(key);
    // With the seen flag at 0, only the value put in the secure store next can keep the hint away.
    Send(R"({"cmd":"set_pref","store":"plain","key":"HowToPlaySeen","type":"int","value":0})");
    Send(R"({"cmd":"set_pref","store":"secure","key":")" + key + R"(","type":"int","value":1})");
    Send(R"({"cmd":"relaunch"})");
    Start();
    EXPECT_FALSE(HintShown());
    // Back to 0 before the next pass, so that each key has to hide the hint by itself and none is
    // left for the check after the loop.
    Send(R"({"cmd":"set_pref","store":"secure","key":")" + key + R"(","type":"int","value":0})");
  }
  Send(R"({"cmd":"relaunch"})");
  Start();
  EXPECT_TRUE(HintShown()) << "a device with nothing kept sees it";
}

TEST(FirstDropHintTest, TheFingerDragsAndLiftsOrUnderReducedMotionRestsPressed) {
  // In a cycle of 2 s the finger starts at x = -1, passes 0 at 0.6 s and by 1.35 s is lifting,
  // larger and fainter than at the start.
  const float cycle = 2;
  const auto start = FirstDropHint::FingerAt(0, cycle, false);
  const auto middle = FirstDropHint::FingerAt(0.6f, cycle, false);
  const auto lifting = FirstDropHint::FingerAt(1.35f, cycle, false);
  EXPECT_FLOAT_EQ(start.x, -1);
  EXPECT_NEAR(middle.x, 0, 1e-5f);
  EXPECT_GT(lifting.scale, 1);
  EXPECT_LT(lifting.alpha, start.alpha);
  EXPECT_FLOAT_EQ(FirstDropHint::FingerAt(cycle, cycle, false).x, -1) << "it starts over";
  for (float t : {0.0f, 0.6f, 1.35f, 1.9f}) {
    // Without motion x and scale hold the same exact values at every sampled time, hence the
    // comparisons without tolerance.
    const auto still = FirstDropHint::FingerAt(t, cycle, true);
    EXPECT_EQ(still.x, 0);
    EXPECT_EQ(still.scale, 1);
    EXPECT_GT(still.alpha, 0.5f);
  }
}

TEST_F(FirstLaunchTest, TheHeldBallIsTranslucentWhileItOverlapsABallOfTheField) {
  Start();
  // Looks the sprite up afresh on each call, so no reference is held across commands. It needs a
  // held ball: ballSpawn is dereferenced unchecked.
  auto heldPicture = [&]() -> SpriteRenderer& {
    const PlayerController* dropper = host_->engine().FindFirst<PlayerController>();
    return *dropper->ballSpawn->GetComponentInChildren<SpriteRenderer>();
  };
  // A premise of the test: the ball spawned at x = 0.3 overlaps the held one only if that one
  // hangs near 0.
  ASSERT_EQ(Send(R"({"cmd":"state"})")["held"]["x"].get<double>(), 0.0);
  const float solid = heldPicture().alpha;
  EXPECT_EQ(solid, 1);
  // A 16 just under the held 2, as a pile's top ball would be.
  Send(R"({"cmd":"spawn","tier":16,"x":0.3,"y":3.9})");
  Send(R"({"cmd":"frames","n":1})");
  EXPECT_LT(heldPicture().alpha, 0.5f) << "the number beneath shows through";
  Send(R"({"cmd":"seconds","s":3})");
  EXPECT_EQ(heldPicture().alpha, 1) << "solid again once the ball has fallen away";
}

}  // namespace
}  // namespace zv::testing
