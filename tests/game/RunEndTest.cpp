// The end of a run: the score is final at the loss, the best score is kept, the loss moment
// (dim and ring) comes before the result list, and a continue or a replay takes it away.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/LossMoment.h"
#include "game/ScoreText.h"
#include "platform/present/AudioSource.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"
#include "rank/PaneLeaderBoard.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"
#include "ui/PanelLose.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// Covers both sides of each new comma and the sign, which must not count as a digit. The smallest
// 64-bit value is the hard case: its magnitude does not fit the type, so it cannot simply be
// negated.
TEST(ScoreTextTest, DigitsAreGroupedInThreesWithCommas) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {12345, "12,345"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(GroupedDigits(value), text) << value;
  // Both labels group their digits the same way. The final score has no colon, unlike the running
  // "Score: 0".
  EXPECT_EQ(GameController::BestText(12345), "Best 12,345");
  EXPECT_EQ(PanelLose::ScoreText(27720), "Score 27,720");
}

// Ads off, so that a continue is granted at once.
class RunEndTest : public PanelTest {
 protected:
  RunEndTest() : PanelTest(false) {}

  LossMoment& moment() { return *game().scene.lossMoment; }
  SceneObject& Spawn(int tier, float x, float y) {
    return *game().SpawnProduct(engine->Find(TierAt(tier).tag)->ref(), {x, y, 0});
  }
  // Two balls of `tier` touching on the floor: they merge within a few frames.
  void MergePair(int tier, float x) {
    // Centres 1.8 radii apart overlap, since contact begins at 2: for a 16 that is 1.134 against
    // 1.26. The height puts the lowest point of both balls at y = -9.5, whatever the tier.
    const float r = TierAt(tier).radius;
    Spawn(tier, x - 0.9f * r, -9.5f + r);
    Spawn(tier, x + 0.9f * r, -9.5f + r);
    Frames(30);
  }
  // A ball dropped into the lose trigger; returns it.
  SceneObject& Cross(float x = 0) {
    // The two frames give the trigger time to report the ball. The test may use the returned
    // reference only while that ball exists, so not after a replay.
    SceneObject& ball = Spawn(8, x, 9.0f);
    Frames(2);
    return ball;
  }
  bool ListShown() { return Shown("Canvas/PaneLeaderBoard"); }
  // Call it after a loss: it waits out the moment and the delay of the list's next button, plus
  // 0.1 s of margin, before it taps. A failed assertion leaves only this helper.
  void ThroughTheListToTheLosePanel() {
    Seconds(moment().seconds + PaneLeaderBoard::kNextDelay + 0.1);
    Tap("*/PaneLeaderBoard/BtnNext");
    ASSERT_TRUE(Shown("Canvas/PanelLose"));
  }
  std::string LoseText(const char* name) {
    return engine->Find(std::string("Canvas/PanelLose/") + name)->GetComponent<Text>()->text;
  }
};

TEST_F(RunEndTest, TheLossMomentDimsTheFieldAndRingsTheBallThatCrossedBeforeTheResultList) {
  EXPECT_FALSE(moment().dim->activeSelf()) << "no dim during play";
  SceneObject& ball = Cross(2);
  EXPECT_TRUE(game().runOver);
  EXPECT_TRUE(game().isPlay) << "nothing drops during the moment";
  EXPECT_FALSE(ListShown()) << "the moment comes first";
  ASSERT_TRUE(moment().dim->activeSelf());
  ASSERT_EQ(moment().marked(), ball.ref());

  // A higher sortingOrder is drawn on top. The order must be dim, ring, ball: otherwise the dim
  // would cover the mark or the ring would cover the ball's number.
  const int dimOrder = moment().dim->GetComponent<SpriteRenderer>()->sortingOrder;
  const SpriteRenderer* ring = nullptr;
  for (const ObjectRef& child : ball.children())
    if (child->name() == "LoseRing") ring = child->GetComponent<SpriteRenderer>();
  ASSERT_NE(ring, nullptr) << "the crossed ball carries a ring";
  // The ring is drawn beneath the ball, so only the part beyond the ball's radius can be seen.
  EXPECT_GT(ring->radius, TierAt(8).radius) << "it shows around the ball";
  EXPECT_GT(ring->sortingOrder, dimOrder);
  EXPECT_GT(ball.FindChild("Sprite")->GetComponent<SpriteRenderer>()->sortingOrder, ring->sortingOrder)
      << "the ball itself stands above its ring and the dim";

  // Looks at both sides of the end: the list is still closed about 0.1 s before it and open
  // shortly after.
  Seconds(moment().seconds - 0.1);
  EXPECT_FALSE(ListShown());
  Seconds(0.2);
  EXPECT_TRUE(ListShown()) << "the result list opens when the moment ends";
  EXPECT_TRUE(moment().dim->activeSelf()) << "the field stays dim behind it";
}

TEST_F(RunEndTest, MergesAfterTheLossAddNothingToTheShownStoredOrRankedScore) {
  // Made before the loss, this pair gives the 32 points that every later check expects unchanged.
  MergePair(16, -3);
  ASSERT_EQ(game().run.scorce, 32);
  Cross();
  ASSERT_TRUE(game().runOver);
  EXPECT_EQ(GameData::BestScore(), 32) << "the best is kept at the moment of loss";
  EXPECT_EQ(game().scene.txtBest->text, "Best 32");

  // During play two 32s would add 64 and bring the score to 96. The balls still merge after the
  // loss, but the points must not count.
  MergePair(32, 2);  // behind the loss moment
  EXPECT_EQ(BoardBalls(), 3) << "the merge itself happened: two 16s' product, a 64 and the crossed 8";
  EXPECT_EQ(game().run.scorce, 32);
  EXPECT_EQ(game().scene.txtScore->text, "Score: 32");
  ThroughTheListToTheLosePanel();
  EXPECT_EQ(GameData::NumberBone(), 32) << "the result list ranks the final score";
  // Another 128 points would be due here. The score, the stored best and the panel's text are all
  // read after this merge, so a late update of any of them shows.
  MergePair(64, 0);  // behind the lose panel
  EXPECT_EQ(game().run.scorce, 32);
  EXPECT_EQ(GameData::BestScore(), 32);
  EXPECT_EQ(LoseText("FinalScore"), "Score 32");
}

TEST_F(RunEndTest, AMergeAfterTheLossOpensNoMilestoneAndCountsNoCongratulation) {
  Cross();
  // Two 64s count towards the congratulation during play, so an unchanged count shows that the
  // loss suppresses it.
  const int count = game().run.count;
  MergePair(64, 0);
  EXPECT_FALSE(Shown("Canvas/PanelNewUnlock"));
  EXPECT_EQ(GameData::Le128(), 0) << "the first 128 of a played run still gets its panel";
  EXPECT_EQ(game().run.count, count);
  Seconds(moment().seconds);
  EXPECT_TRUE(ListShown()) << "nothing covers the result list";
}

TEST_F(RunEndTest, ALaterBallInTheTriggerDoesNotEndTheRunAgain) {
  Cross(-2);
  ThroughTheListToTheLosePanel();
  // Read once the first list has done its work. A second loss would go through the list again and
  // could move the rank.
  const std::int32_t rank = GameData::Rank();
  Cross(2);
  // Waits as long as a second loss moment would last; looking earlier would pass even if another
  // list were on its way.
  Seconds(moment().seconds + 0.1);
  EXPECT_FALSE(ListShown()) << "one result list per loss";
  EXPECT_EQ(GameData::Rank(), rank);
  EXPECT_TRUE(Shown("Canvas/PanelLose"));
}

TEST_F(RunEndTest, AContinueGoesOnFromTheFinalScoreWithoutTheMoment) {
  MergePair(16, -3);
  Cross();
  ThroughTheListToTheLosePanel();
  Tap("*/PanelLose/BtnContinue");
  EXPECT_FALSE(game().runOver);
  // The dim and the marked ball are separate state, and a continue has to clear both, or the next
  // loss would start with leftovers of this one.
  EXPECT_FALSE(moment().dim->activeSelf());
  EXPECT_FALSE(moment().marked());
  Seconds(2);  // the lose trigger rests 1.7 s; dropping resumes
  // Two 4s make an 8 for 8 points, so the score goes from 32 to 40; starting again from 0 would
  // give 8.
  MergePair(4, 3);
  EXPECT_EQ(game().run.scorce, 32 + 8) << "merges count again, on top of the final score";
  EXPECT_EQ(GameData::BestScore(), 32 + 8) << "the best follows the continued run as it rises";
}

TEST_F(RunEndTest, AReplayClearsTheMomentAndTheBandKeepsTheBest) {
  MergePair(16, -3);
  Cross();
  ThroughTheListToTheLosePanel();
  // The replay sets the running score to 0, while the best of 32 survives because it was stored at
  // the loss.
  Tap("*/PanelLose/BtnReplay");
  EXPECT_FALSE(game().runOver);
  EXPECT_FALSE(moment().dim->activeSelf());
  EXPECT_EQ(game().scene.txtScore->text, "Score: 0");
  EXPECT_EQ(game().scene.txtBest->text, "Best 32");
}

TEST_F(RunEndTest, TheLosePanelSaysGameOverTheScoreAndTheBestAndCheersOnlyANewBest) {
  GameData::SetBestScore(12000);
  // Sets up the score without merges. It passes the stored 12000, which makes this loss a new
  // best.
  game().UpdateText(12345);
  Cross();
  EXPECT_TRUE(game().newBest);
  ThroughTheListToTheLosePanel();
  EXPECT_EQ(LoseText("Title"), "Game over");
  EXPECT_EQ(LoseText("FinalScore"), "Score 12,345");
  EXPECT_EQ(LoseText("BestScore"), "Best 12,345");
  EXPECT_TRUE(Shown("Canvas/PanelLose/NewBest"));
  EXPECT_EQ(engine->Find("Canvas/PanelLose/NewBest/Text")->GetComponent<Text>()->text, "New best!");
  // Adds up the voices named "best" over all effect sources: the sound may be on any of them, and
  // a sum of 2 would mean it was played twice.
  int cheers = 0;
  for (const Ref<AudioSource>& fx : AudioManager::Instance->listFxSound)
    fx->ForEachVoice([&](const AudioSource::Voice& v) { cheers += v.clip.name() == "best"; });
  EXPECT_EQ(cheers, 1) << "a new best has its own sound";

  Tap("*/PanelLose/BtnReplay");
  Seconds(1);
  // The best is now 12345, so 400 is no record. newBest and the panel's badge were on after the
  // first loss and must be off again here.
  game().UpdateText(400);
  Cross();
  EXPECT_FALSE(game().newBest);
  ThroughTheListToTheLosePanel();
  EXPECT_EQ(LoseText("FinalScore"), "Score 400");
  EXPECT_EQ(LoseText("BestScore"), "Best 12,345");
  EXPECT_FALSE(Shown("Canvas/PanelLose/NewBest"));
  EXPECT_EQ(GameData::BestScore(), 12345);
}

}  // namespace
}  // namespace zv::testing
