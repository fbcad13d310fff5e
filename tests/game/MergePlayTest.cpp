// A run of merge play: the dropper, the preview, merging, the score and the loss.
#include <gtest/gtest.h>

#include <map>

#include "game/BallController.h"
#include "game/BallTiers.h"
#include "game/GameFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/LineRenderer.h"
#include "platform/present/Text.h"
#include "scenes/FieldLayout.h"
#include "storage/GameData.h"

namespace zv::testing {
namespace {

// Plays on a loaded main scene in frames of 1/60 s. Finger and DropAt go through the dropper as a
// player would; Spawn puts balls straight on the board, which makes their contacts predictable.
class MergePlayTest : public GameFixture {
 protected:
  // One frame passes before each test body, as several of them read the held ball and the preview
  // at once.
  MergePlayTest() { Frames(1); }
  SceneObject* Held() { return player().ballSpawn.get(); }
  // Gives 0 for an empty dropper or an object without a tier. No tier has that number, so a
  // comparison fails instead of dereferencing null.
  int TierOfHeld() {
    const SceneObject* h = Held();
    const Tier* tier = h ? BallBase::TierOf(*h) : nullptr;
    return tier ? tier->number : 0;
  }
  SceneObject& Spawn(int tier, float x, float y) {
    return *game().SpawnProduct(engine->Find(TierAt(tier).tag)->ref(), {x, y, 0});
  }
};

TEST_F(MergePlayTest, ARunStartsWithAHeldTwoAndAPreviewOfTwo) {
  EXPECT_EQ(game().scene.txtScore->text, "Score: 0");
  EXPECT_EQ(game().run.achieve, 0);
  EXPECT_EQ(game().run.numberBall, 2);
  EXPECT_TRUE(game().img2()->activeInHierarchy());
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->tag(), "Ball2");
  // A kinematic body is not pulled by gravity, so the ball stays with the dropper until its
  // release.
  EXPECT_EQ(Held()->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Kinematic);
  EXPECT_FALSE(Held()->GetComponent<Collider2D>()->shown()) << "a held ball touches nothing";
  EXPECT_TRUE(Held()->GetComponent<LineRenderer>()->enabled());
}

TEST_F(MergePlayTest, ReleaseDropsThenPlacesTheNextBallAndPreviewOnTime) {
  Finger(PointerPhase::Down, 0);
  Frames(1);
  Finger(PointerPhase::Up, 0);
  Frames(1);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(BoardBalls(), 1);
  // The next ball is due 30 frames after the release, 0.5 s: after 29 the dropper must still be
  // empty, and one more frame fills it.
  Frames(29);
  EXPECT_EQ(Held(), nullptr);
  Frames(1);
  ASSERT_NE(Held(), nullptr) << "next held ball 0.5 s after the release";
  EXPECT_EQ(TierOfHeld(), 2) << "the preview of a fresh run was a 2";
  EXPECT_TRUE(game().img2()->activeInHierarchy());
  // The count goes on from frame 30: at 41 the call for the preview is still pending, at 42, which
  // is 0.7 s, it has run.
  Frames(11);
  EXPECT_TRUE(player().IsInvoking(&PlayerController::SpawnBallUI));
  Frames(1);
  EXPECT_FALSE(player().IsInvoking(&PlayerController::SpawnBallUI)) << "new preview 0.7 s after the release";
}

TEST_F(MergePlayTest, TwoReleasesWithinHalfASecondDropOneBall) {
  // The second release comes 6 frames after the first, long before the 30 frames the next ball
  // takes, so it finds nothing to drop.
  for (int i = 0; i < 2; ++i) {
    Finger(PointerPhase::Down, 0);
    Frames(1);
    Finger(PointerPhase::Up, 0);
    Frames(5);
  }
  EXPECT_EQ(BoardBalls(), 1);
}

TEST_F(MergePlayTest, TheDropperIsClampedAndSpeedLimited) {
  // World x = 50 lies far outside the clamp, so the dropper is pulled at full speed and then has
  // to stop at the limit.
  Finger(PointerPhase::Down, 50);
  Frames(1);
  const float x1 = player().transform().position().x;
  EXPECT_NEAR(x1, player().speed / 60, 1e-4f) << "at most the scene's speed";
  Finger(PointerPhase::Move, 50);
  Frames(120);
  EXPECT_FLOAT_EQ(player().transform().position().x, PlayerController::kClampX);
  EXPECT_FLOAT_EQ(player().transform().position().y, field::kDropperY);
  Finger(PointerPhase::Move, -50);
  // The way from one limit to the other is twice that from the middle, hence twice the frames.
  Frames(240);
  EXPECT_FLOAT_EQ(player().transform().position().x, -PlayerController::kClampX);
  EXPECT_FLOAT_EQ(Held()->transform().position().x, -PlayerController::kClampX)
      << "the held ball moves along";
}

TEST_F(MergePlayTest, APanelOpenBlocksTheRelease) {
  // While isPlay is true a release is ignored and the ball stays held; the test sets the flag
  // directly instead of opening a panel.
  game().isPlay = true;
  Finger(PointerPhase::Down, 0);
  Frames(1);
  Finger(PointerPhase::Up, 0);
  Frames(1);
  EXPECT_NE(Held(), nullptr);
  EXPECT_EQ(BoardBalls(), 0);
}

TEST_F(MergePlayTest, TwoTwosMergeIntoAFourAtTheContactWithFourPoints) {
  // The centres are 0.7 apart and a 2 has radius 0.42, so the pair overlaps (0.7 < 0.84) and
  // touches from the start.
  Spawn(2, -0.35f, -9.2f);
  Spawn(2, 0.35f, -9.2f);
  Frames(60);
  std::map<int, int> tiers;
  // The held ball is in listObject too. Counting it would add a 2 to the map beside the merged 4.
  for (const ObjectRef& r : game().listObject)
    if (const SceneObject* o = r.get(); o && r != player().ballSpawn) ++tiers[BallBase::TierOf(*o)->number];
  EXPECT_EQ(tiers, (std::map<int, int>{{4, 1}}));
  EXPECT_EQ(game().run.scorce, 4);
  EXPECT_EQ(game().scene.txtScore->text, "Score: 4");
}

TEST_F(MergePlayTest, ThreeBallsOfOneTierMeetingAtOnceMakeOneProduct) {
  // Spawned overlapping, so all three contacts begin in the same step.
  Spawn(8, 0, -8.5f);
  // An 8 has radius 0.57, so two touch within 1.14; the three distances here are 0.6 and twice
  // about 0.58. A ball used in two merges would bring 32 points instead of 16.
  Spawn(8, 0.6f, -8.5f);
  Spawn(8, 0.3f, -8.0f);
  Frames(2);
  EXPECT_EQ(game().run.scorce, 16) << "one merge, one score addition";
}

TEST_F(MergePlayTest, TierTableScoresAndTopTierAddsNothing) {
  Spawn(1024, -1.3f, -8.0f);
  Spawn(1024, 1.3f, -8.0f);
  Frames(90);
  EXPECT_EQ(game().run.scorce, 2048);
  const int before = game().run.scorce;
  // Joins the 2048 just made. Whatever the two do in the next two seconds, the score has to stay
  // at 2048.
  Spawn(2048, -3.0f, 0);
  Frames(120);
  EXPECT_EQ(game().run.scorce, before);
}

TEST_F(MergePlayTest, TwoSixteensWidenTheDraw) {
  Spawn(16, -0.6f, -8.0f);
  Spawn(16, 0.6f, -8.0f);
  Frames(60);
  // The marker chooses the preview's table: at 0 it draws from 4, 2 and 8, at 16 from 8, 16 and
  // 32, as DrawTableTest shows.
  EXPECT_EQ(game().run.achieve, 16);
}

TEST_F(MergePlayTest, FirstSixtyFourMergeOpensTheUnlockPanelOncePerDevice) {
  Spawn(64, -0.8f, -8.0f);
  Spawn(64, 0.8f, -8.0f);
  Frames(60);
  EXPECT_TRUE(game().scene.panelNewUnlock->activeInHierarchy());
  EXPECT_TRUE(game().effect128()->activeSelf());
  EXPECT_FALSE(game().effect256()->activeSelf());
  EXPECT_EQ(GameData::Le128(), 1);
  EXPECT_EQ(GameData::N64(), 1) << "a 64 existed";
  // Closed by hand, so that the panel can be open at the end only if the second merge opened it
  // again.
  game().scene.panelNewUnlock->SetActive(false);
  Spawn(64, 2.9f, -8.0f);  // far enough from the first 128 that no 256 is made
  // The centres are 1.5 apart against two radii of 1.2, so this pair merges as well. Its 128 forms
  // around x = 3.65, while two 128s touch only within 3.0.
  Spawn(64, 4.4f, -8.0f);
  Frames(60);
  EXPECT_FALSE(game().scene.panelNewUnlock->activeInHierarchy());
}

TEST_F(MergePlayTest, EverySeventhQualifyingMergeOpensTheCongratulation) {
  // Six calls bring the count to 6 with the panel still shut. The replay must not clear it, since
  // the seventh call is the one that opens the panel and sets the count back to 0.
  for (int i = 0; i < 6; ++i) game().ShowCongration();
  EXPECT_FALSE(game().scene.panelCongration->activeInHierarchy());
  game().Lose_Replay();
  game().ShowCongration();
  EXPECT_TRUE(game().scene.panelCongration->activeInHierarchy()) << "the count survives a replay";
  EXPECT_EQ(game().run.count, 0);
}

TEST_F(MergePlayTest, BallsInTheLoseTriggerEndTheRunButA2048) {
  Spawn(2048, 0, 9.0f);
  Frames(2);
  EXPECT_FALSE(game().scene.panelLose->activeInHierarchy());
  // Unlike the 2048, a 4 at the same height sets runOver within two frames; the panel follows only
  // after the loss moment.
  Spawn(4, 3.0f, 9.0f);
  Frames(2);
  EXPECT_TRUE(game().runOver);
  Seconds(1.3);  // the loss moment
  EXPECT_TRUE(game().scene.panelLose->activeInHierarchy());
}

TEST_F(MergePlayTest, ReplayLeavesExactlyOneHeldTwo) {
  DropAt(1);
  // One second outlasts the 0.5 s until the next ball is placed, so the second DropAt has a ball
  // to release.
  Seconds(1);
  DropAt(-1);
  Seconds(1);
  game().Lose_Replay();
  Frames(1);
  ASSERT_EQ(game().listObject.size(), 1u);
  EXPECT_EQ(game().listObject[0], player().ballSpawn);
  EXPECT_EQ(TierOfHeld(), 2);
  EXPECT_EQ(game().scene.txtScore->text, "Score: 0");
}

TEST_F(MergePlayTest, GuideLineRunsFromTheBallDownPastTheField) {
  Frames(1);
  auto* line = Held()->GetComponent<LineRenderer>();
  const Vec3 p = Held()->transform().position();
  EXPECT_EQ(line->GetPosition(0), p);
  // The end point mirrors the ball's height and goes 3 units further: a ball at y = 7 would have
  // its line end at y = -10.
  EXPECT_EQ(line->GetPosition(1), (Vec3{p.x, -(p.y + 3), 0}));
}

TEST_F(MergePlayTest, SwapReplacesTheHeldBallOrThePendingOne) {
  player().Spawn16();
  Frames(1);
  EXPECT_EQ(TierOfHeld(), 16);
  EXPECT_EQ(game().run.numberBall, 2) << "the preview stays";
  DropAt(0);
  ASSERT_EQ(Held(), nullptr);
  // A placement is already scheduled here. The 32 must take its place, not come in addition, and
  // the 60 frames run past the 0.5 s at which a leftover one would appear.
  player().Spawn32();  // between the release and the next placement
  Frames(60);
  EXPECT_EQ(TierOfHeld(), 32);
  int held = 0;
  // Only a held ball is a child of the dropper, so counting its children finds a second one that
  // ballSpawn would not reveal.
  for (const ObjectRef& r : game().listObject)
    if (const SceneObject* o = r.get(); o && o->parent() == &player().object()) ++held;
  EXPECT_EQ(held, 1) << "never two held balls";
}

TEST(DrawTableTest, PreviewTiersFollowTheirTables) {
  struct Case {
    bool ab;
    int achieve;
    std::vector<int> tiers;
  };
  // The random index r picks straight from the table: without ab and with achieve 0, r = 0 gives
  // 4, 1 gives 2 and 2 gives 8.
  for (const Case& c :
       {Case{false, 0, {4, 2, 8}}, Case{false, 16, {8, 16, 32}}, Case{true, 0, {4, 2, 8, 16, 32}}}) {
    for (int r = 0; r < static_cast<int>(c.tiers.size()); ++r)
      EXPECT_EQ(PlayerController::PreviewTier(c.ab, c.achieve, r), c.tiers[static_cast<std::size_t>(r)]);
  }
}

TEST(KickTest, KickStaysWithinItsCone) {
  EXPECT_FLOAT_EQ(BallController::KickFor(0).x, 0);
  // The values fit a kick of length 5 turned from the vertical by the angle in degrees: -5 *
  // sin(44°) is about -3.47.
  EXPECT_NEAR(BallController::KickFor(44).x, -3.47f, 0.01f);
  EXPECT_NEAR(BallController::KickFor(-45).x, 3.54f, 0.01f);
  // The upward part is smallest at -45, where 5 * cos(45°) is about 3.536, just above the bound.
  for (int a = -45; a < 45; ++a) EXPECT_GE(BallController::KickFor(a).y, 3.53f);
}

}  // namespace
}  // namespace zv::testing
