// The lose panel: replay starts a fresh run; continue (free with ads off, else paid by a
// video) bounces and shakes the field, rests the lose trigger and removes a random part of
// the balls.
#include <gtest/gtest.h>

#include "game/GameController.h"
#include "platform/present/Animator.h"
#include "platform/present/AudioSource.h"
#include "platform/present/Text.h"
#include "platform/services/Services.h"
#include "storage/AudioManager.h"
#include "ui/PanelLose.h"
#include "ui/UiFixture.h"

namespace zv::testing {
namespace {

// GoogleTest default-constructs the fixture of a TEST_F, so the ads setting comes in as a template
// argument and the constructor hands it on to PanelTest.
template <bool ShowAds>
class LosePanel : public PanelTest {
 protected:
  LosePanel() : PanelTest(ShowAds) {}

  // Looked up afresh on each call and dereferenced unchecked, so it must not be called once a test
  // has destroyed the panel.
  PanelLose& panel() { return *engine->Find("Canvas/PanelLose")->GetComponent<PanelLose>(); }
  // Board balls of different tiers, spread out so that none merge.
  std::vector<ObjectRef> SpreadBalls(int n) {
    std::vector<ObjectRef> balls;
    for (int i = 0; i < n; ++i) {
      // The tier doubles with each step: i = 0 gives Ball2 at x = -4.0 and i = 5 gives Ball64 at x
      // = 4.0, so six balls span the field 1.6 apart.
      SceneObject* tmpl = engine->Find("Ball" + std::to_string(2 << i));
      balls.push_back(
          game().SpawnProduct(tmpl->ref(), {-4.0f + 1.6f * static_cast<float>(i), -6.0f, 0})->ref());
    }
    Frames(1);
    return balls;
  }
  // A handle whose object is gone gives null, and a ball already marked for destruction counts as
  // gone too, so the result holds before and after the frame that removes it.
  int Live(const std::vector<ObjectRef>& balls) {
    int n = 0;
    for (const ObjectRef& b : balls)
      if (const SceneObject* o = b.get(); o && !o->destroyPending()) ++n;
    return n;
  }
  int Count(const std::string& name) {
    int n = 0;
    // Templates share names with their copies, so they are left out; the bool adds 0 or 1.
    engine->ForEachObject(
        [&](SceneObject& o) { n += !o.isTemplate() && !o.destroyPending() && o.name() == name; });
    return n;
  }
  int Events(const std::string& name) {
    int n = 0;
    for (const EventRecord& r : engine->System<Services>().eventLog().Since(0))
      n += r.stream == EventStream::Analytics && r.entry.value("name", "") == name;
    return n;
  }
  Animator& board() { return *game().scene.anim; }
};

using LosePanelAdsOff = LosePanel<false>;
using LosePanelAdsOn = LosePanel<true>;

// The panel is opened as the game's loss route ends (directly, or after the rank list).
TEST_F(LosePanelAdsOff, OpeningThePanelPlaysItsSoundOnceAndStopsTheDropper) {
  Open("PanelLose");
  Open("PanelLose");
  EXPECT_TRUE(Shown("Canvas/PanelLose"));
  EXPECT_TRUE(game().isPlay);
  // Counts voices, not sources, so the same clip started twice would show as 2 even on one source.
  int loseVoices = 0;
  for (const Ref<AudioSource>& fx : AudioManager::Instance->listFxSound)
    fx->ForEachVoice([&](const AudioSource::Voice& v) { loseVoices += v.clip.name() == "lose"; });
  EXPECT_EQ(loseVoices, 1) << "activating a shown panel does nothing more";
  // Since takes an index into the recorded calls, so 1 leaves out the first one.
  EXPECT_EQ(ads->Since(1), (std::vector<std::string>{"HideBanner", "ShowMRec"}));
}

TEST_F(LosePanelAdsOff, ReplayStartsAFreshRunWithOneHeldTwo) {
  // Balls on the field and a score of 120 give the replay something to clear.
  SpreadBalls(4);
  game().UpdateText(120);
  Open("PanelLose");
  Frames(1);
  Tap("*/PanelLose/BtnReplay");
  EXPECT_FALSE(Shown("Canvas/PanelLose"));
  EXPECT_EQ(game().scene.txtScore->text, "Score: 0");
  EXPECT_EQ(game().run.scorce, 0);
  EXPECT_EQ(ads->Count("showIntertital"), 1);
  EXPECT_EQ(BoardBalls(), 0);
  // Collected by tag over the whole scene, so the held ball is included although BoardBalls does
  // not count it.
  std::vector<std::string> balls;
  engine->ForEachObject([&](SceneObject& o) {
    if (!o.isTemplate() && !o.destroyPending() && o.tag().starts_with("Ball")) balls.push_back(o.tag());
  });
  EXPECT_EQ(balls, std::vector<std::string>{"Ball2"});
  ASSERT_TRUE(player().ballSpawn);
  EXPECT_EQ(player().ballSpawn->tag(), "Ball2");
  Seconds(0.7);
  EXPECT_FALSE(game().isPlay);
}

TEST_F(LosePanelAdsOff, ContinueActsAtOnceAndRemovesSomeBoardBallsButNoRewardBall) {
  const std::vector<ObjectRef> balls = SpreadBalls(6);
  game().Spawn64();
  // Taken right after the spawn, while the reward ball is still the last entry of the list.
  const ObjectRef reward = game().listObject.back();
  Open("PanelLose");
  Frames(1);
  const std::size_t mark = ads->calls.size();
  panel().BtnContinue();
  EXPECT_FALSE(Shown("Canvas/PanelLose"));
  // Each of the six picks makes a burst, but a ball can be picked twice: picks 0, 0, 3, 3, 3, 5
  // give six bursts and remove three balls. So at least one ball goes, and all six may.
  EXPECT_EQ(Count("EffectBurst"), 6) << "one burst per pick, repeats included";
  EXPECT_EQ(board().currentState(), "Bound");
  EXPECT_FLOAT_EQ(board().speed, 4);
  EXPECT_FALSE(game().scene.objLose->activeSelf()) << "the lose trigger rests";
  for (const std::string& call : ads->Since(mark))
    EXPECT_TRUE(call == "showBanner" || call == "HideMRec") << "no video, no preload: " << call;
  Frames(1);
  const int left = Live(balls);
  EXPECT_GE(left, 0);
  EXPECT_LE(left, 5) << "at least one ball goes";
  EXPECT_TRUE(reward.get() && !reward->destroyPending()) << "a reward ball is not on the board";
  EXPECT_EQ(Events(PanelLose::kRewardEvent), 0) << "ads off: no event";

  Seconds(1.0);
  EXPECT_FLOAT_EQ(board().speed, 0) << "the bounce stops 1 s later";
  EXPECT_FALSE(game().scene.objLose->activeSelf());
  // With the second above this makes 1.75 s, just past the 1.7 s rest.
  Seconds(0.75);
  EXPECT_TRUE(game().scene.objLose->activeSelf()) << "back after 1.7 s";
}

TEST_F(LosePanelAdsOff, ContinueRemovesBetweenOneAndAllBallsOverManyDraws) {
  // Start values outside the possible 0 to 6, so the first round sets both.
  int fewest = 7, most = -1;
  for (int round = 0; round < 12; ++round) {
    const std::vector<ObjectRef> balls = SpreadBalls(6);
    panel().DeleteObj();
    Frames(1);
    const int removed = 6 - Live(balls);
    fewest = std::min(fewest, removed);
    most = std::max(most, removed);
    // Clears the survivors, so the next round again starts from its own six balls.
    game().RemoveObject();
    Frames(1);
  }
  EXPECT_GE(fewest, 1);
  EXPECT_LE(most, 6);
  EXPECT_LT(fewest, most) << "a random share, not a fixed number";
}

TEST_F(LosePanelAdsOff, ContinueOnAnEmptyFieldStillBouncesAndShakes) {
  game().RemoveObject();  // the held ball too: the controller has no child left
  Frames(1);
  ASSERT_TRUE(game().object().children().empty());
  Open("PanelLose");
  panel().BtnContinue();
  EXPECT_EQ(Count("EffectBurst"), 0);
  EXPECT_EQ(board().currentState(), "Bound");
  EXPECT_FALSE(game().scene.objLose->activeSelf());
}

TEST_F(LosePanelAdsOn, ContinueWaitsForTheVideoAndActsOnlyOnAReward) {
  const std::vector<ObjectRef> balls = SpreadBalls(3);
  Open("PanelLose");
  Frames(1);
  Tap("*/PanelLose/BtnContinue");
  ASSERT_EQ(ads->Count("ShowVideoReward"), 1);
  EXPECT_TRUE(Shown("Canvas/PanelLose")) << "open while the video runs";

  // The test plays the video's end itself through the callback the panel handed over, first
  // without a reward and later with one.
  ads->reward(false);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/PanelLose")) << "a video that ended without reward changes nothing";
  EXPECT_EQ(Live(balls), 3);
  EXPECT_EQ(ads->Count("LoadRewardedAd"), 0);
  EXPECT_TRUE(game().scene.objLose->activeSelf());

  const std::size_t mark = ads->calls.size();
  ads->reward(true);
  EXPECT_FALSE(Shown("Canvas/PanelLose"));
  const std::vector<std::string> after = ads->Since(mark);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "LoadRewardedAd") << "the next video is asked for before the grant";
  EXPECT_EQ(board().currentState(), "Bound");
  Frames(1);
  EXPECT_LT(Live(balls), 3);
}

TEST_F(LosePanelAdsOn, AVideoEndingAfterThePanelIsGoneGrantsNothing) {
  Open("PanelLose");
  panel().BtnContinue();
  ASSERT_TRUE(ads->reward);
  // The callback outlives the panel here. Asking for the next video is the first thing a granted
  // reward does, so a count of zero shows that it stopped before the grant.
  engine->Destroy(engine->Find("Canvas/PanelLose"));
  Frames(1);
  ads->reward(true);
  EXPECT_EQ(ads->Count("LoadRewardedAd"), 0);
}

}  // namespace
}  // namespace zv::testing
