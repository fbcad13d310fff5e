// The rank popup: the rows around the new rank, the count and the scroll, the unchanged-rank
// ending, the hide, the rank step, and the counter's labels and counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/present/ScrollRect.h"
#include "rank/RankFixture.h"
#include "support/Frames.h"

namespace zv::testing {
namespace {

// Plays the rank popup frame by frame and checks what it shows on the way and at rest, then does
// the same for a single counter on a bare engine. ShowMove asks the service for a copy moving
// between two given ranks and runs the frame that starts it. Follow then steps the engine and
// samples the floating row into a Trace, and the tests read the final rows from the copy. The
// completion callback writes into the Trace by reference, so the Trace has to outlive the frames
// in which the show can finish.
class RankPopupTest : public RankFixture {
 protected:
  RankPopupTest() {
    // Fixed before any show so that frame counts can be relied on. At sixty frames a second,
    // growing in takes 15 frames and the count 60, which fits in Follow's default 120.
    data().popupAppearDuration = 0.25f;
    data().rankCounterAnimationDuration = 1.0f;
    data().popupDisappearDuration = 0.25f;
  }

  // What one show looked like, frame by frame.
  struct Trace {
    std::vector<std::string> floatingRanks;  // while the floating row is shown
    std::vector<float> scroll;               // while the floating row is shown
    bool floatingEverShown = false;
    // A count rather than a flag, so a callback that fires twice is caught as well as one that
    // does not fire.
    int completions = 0;
  };

  Popup_Custom& ShowMove(int oldRank, int newRank, Trace& trace) {
    service().Show(oldRank, newRank, [&trace] { ++trace.completions; });
    // The service starts the show one frame after making the copy; returning earlier would hand
    // back a popup that is not yet filled for the move.
    Frames(1);
    return *service()._popup;
  }
  void Follow(Popup_Custom& p, Trace& trace, double seconds = 2.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      // Sampling comes before the frame, so the first sample is the state ShowMove left. It stops
      // once the player lands and the floating row is hidden; the end state has to be read from
      // the popup itself.
      if (p.playerItemContainer->activeSelf()) {
        trace.floatingEverShown = true;
        trace.floatingRanks.push_back(p.playerRankCounter->label->text);
        trace.scroll.push_back(p.scrollView->verticalNormalizedPosition());
      }
      Frames(1);
    }
  }
  static std::vector<int> Ranks(const Popup_Custom& p) {
    std::vector<int> ranks;
    // Reads the counter's target and not its label, so the result does not depend on an animation.
    for (const Ref<Item_Custom>& row : p.allLeaders) ranks.push_back(row->placeCounter->GetCount());
    return ranks;
  }
};

TEST_F(RankPopupTest, TenToSevenFillsRanksFiveToTwelveCountsScrollsUpAndLandsInRowTwo) {
  Trace trace;
  Popup_Custom& p = ShowMove(10, 7, trace);
  ASSERT_EQ(p.rowCount(), 8);
  // A climb puts the new rank in row 2, so the first row is 7 - 2 = 5 and eight rows reach 12.
  EXPECT_EQ(Ranks(p), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(p.playerItemContainer->activeSelf());
  EXPECT_EQ(p.playerItem->username->text, "You");
  Follow(p, trace);

  ASSERT_FALSE(trace.floatingRanks.empty());
  EXPECT_EQ(trace.floatingRanks.front(), "#10");
  EXPECT_EQ(p.playerRankCounter->label->text, "#7") << "the count ends exactly on the new rank";
  EXPECT_EQ(p.playerRankCounter->valueBone->text, "405") << "the floating row shows the player's score";
  ASSERT_GE(trace.scroll.size(), 3u);
  // While growing in the list still stands at the top; the scroll starts from the middle.
  const auto middle = std::find(trace.scroll.begin(), trace.scroll.end(), 0.5f);
  // The search is for exactly 0.5, which a float holds without rounding, so the popup has to be
  // set to the middle and not just pass near it.
  ASSERT_NE(middle, trace.scroll.end());
  EXPECT_TRUE(std::is_sorted(middle, trace.scroll.end())) << "scrolls toward the top";
  EXPECT_FLOAT_EQ(p.scrollView->verticalNormalizedPosition(), 1.0f);

  EXPECT_EQ(trace.completions, 1);
  EXPECT_FALSE(p.playerItemContainer->activeSelf());
  EXPECT_TRUE(p.allLeaders[2]->content->activeSelf());
  EXPECT_EQ(Read(*p.allLeaders[2]), (PopupRow{"You", "#7", "405"}));
  for (int k = 0; k < p.rowCount(); ++k)
    EXPECT_EQ(p.allLeaders[static_cast<std::size_t>(k)]->highlight->activeSelf(), k == 2)
        << "only the player's row is marked";
  EXPECT_EQ(p.popup->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(p.scrollView->enabled());
}

TEST_F(RankPopupTest, TheTargetRowFollowsTheNewRankNearTheTopAndAClimbDownward) {
  struct Case {
    int oldRank, newRank, target;
    std::vector<int> ranks;
    float scrolledTo;
  };
  // Row 2 is the normal target of a climb, but the first rank is not allowed below 1. For 5 to 2
  // it would be 0, so the list starts at 1 and the player lands in row 1; for 3 to 1 it is row 0.
  // A move down, 5 to 9, starts at 4, lands in row 5 and scrolls to the bottom.
  const Case cases[] = {
      {5, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, 1.0f},
      {3, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 1.0f},
      {5, 9, 5, {4, 5, 6, 7, 8, 9, 10, 11}, 0.0f},  // old < new: only from a negative step
  };
  for (const Case& c : cases) {
    Trace trace;
    Popup_Custom& p = ShowMove(c.oldRank, c.newRank, trace);
    EXPECT_EQ(Ranks(p), c.ranks) << c.oldRank << " -> " << c.newRank;
    // Runs the show to its end within this pass, because the callback refers to this pass's Trace.
    Follow(p, trace);
    EXPECT_EQ(trace.completions, 1);
    EXPECT_FLOAT_EQ(p.scrollView->verticalNormalizedPosition(), c.scrolledTo);
    EXPECT_EQ(Read(*p.allLeaders[static_cast<std::size_t>(c.target)]),
              (PopupRow{"You", "#" + std::to_string(c.newRank), "405"}));
    EXPECT_EQ(trace.floatingRanks.front(), "#" + std::to_string(c.oldRank));
    EXPECT_EQ(p.playerRankCounter->label->text, "#" + std::to_string(c.newRank));
  }
}

TEST_F(RankPopupTest, AnUnchangedRankLandsAtOnceAtTheTopAndNeverCallsBack) {
  Trace trace;
  Popup_Custom& p = ShowMove(6, 6, trace);
  Follow(p, trace);
  EXPECT_FALSE(trace.floatingEverShown);
  EXPECT_FLOAT_EQ(p.scrollView->verticalNormalizedPosition(), 1.0f);
  EXPECT_EQ(Read(*p.allLeaders[2]), (PopupRow{"You", "#6", "405"}));
  // Equal ranks skip the count and the scroll, and the callback with them, so code that waits for
  // it would not continue.
  EXPECT_EQ(trace.completions, 0);
  EXPECT_FALSE(ValueTween::Of(*engine).IsTweening(p));
}

TEST_F(RankPopupTest, HideShrinksOutThenDeactivatesAndCallsBack) {
  Trace trace;
  Popup_Custom& p = ShowMove(10, 7, trace);
  Follow(p, trace);
  int hidden = 0;
  p.Hide([&] { ++hidden; });
  EXPECT_TRUE(p.object().activeSelf());
  // Eight of the 15 hide frames, about halfway, so the scale must lie strictly between 1 and 0.
  // The ten frames further down go past the end.
  Frames(8);
  EXPECT_LT(p.popup->transform().localScale().x, 1.0f);
  EXPECT_GT(p.popup->transform().localScale().x, 0.0f);
  Frames(10);
  EXPECT_FALSE(p.object().activeSelf());
  EXPECT_EQ(p.popup->transform().localScale(), (Vec3{0, 0, 0}));
  EXPECT_EQ(hidden, 1);
  // The object is already inactive, so this second callback is dropped instead of being called at
  // once.
  p.Hide([&] { ++hidden; });
  Frames(30);
  EXPECT_EQ(hidden, 1) << "hiding an inactive popup does nothing";
}

TEST_F(RankPopupTest, HideWithNoDurationCompletesInTheSameCall) {
  Trace trace;
  Popup_Custom& p = ShowMove(10, 7, trace);
  // Growing in takes 15 frames, so by now the one-second count and scroll have begun and are far
  // from done.
  Frames(30);  // mid-show: the scroll is running
  data().popupDisappearDuration = 0;
  int hidden = 0;
  p.Hide([&] { ++hidden; });
  EXPECT_FALSE(p.object().activeSelf());
  EXPECT_EQ(hidden, 1);
  // Frames go on after the hide to catch a leftover animation that would still complete the show.
  Follow(p, trace);
  EXPECT_EQ(trace.completions, 0) << "a popup hidden mid-show never finishes its show";
}

TEST_F(RankPopupTest, TheRankStepCountsRivalScoresAtLeastThePlayersAndRaisesTheBase) {
  Popup_Custom& t = popupTemplate();
  t.X = 400;
  t.valuePlayer = 405;
  const std::int64_t mark = Log::Next();
  // The base rises from 400 to 410 and the rows get 410 down to 403. Six of them, 410 to 405,
  // reach the player's 405; a tie counts. The second argument, 2, is added to that.
  EXPECT_EQ(t.GetRankPlayer(0, 2, 99), 2 + 6);
  EXPECT_EQ(t.X, 410);
  std::vector<std::string> scores;
  for (const Ref<Item_Custom>& row : t.allLeaders) scores.push_back(row->placeCounter->valueBone->text);
  EXPECT_EQ(scores, (std::vector<std::string>{"410", "409", "408", "407", "406", "405", "404", "403"}));
  // The base is logged before it is raised, then one "A" for each counted row.
  EXPECT_EQ(InfoLinesSince(mark), (std::vector<std::string>{"400", "A", "A", "A", "A", "A", "A"}));
  // The raised base carries over: with 3 as first argument the top row goes from 410 to 417. The
  // eight scores down to 410 all reach 405, so the result is 0 + 8.
  EXPECT_EQ(t.GetRankPlayer(3, 0, 0), 8) << "a higher base outweighs i: 417 down to 410, all counted";
  EXPECT_EQ(t.allLeaders[0]->placeCounter->valueBone->text, "417");
}

TEST_F(RankPopupTest, ACopyShowsTheRivalScoresTheStepWroteOnTheTemplate) {
  // Set by hand so the scores are known: the step inside Show raises 400 to 410 on the template
  // before the copy is made, and the copy takes the texts along.
  popupTemplate().X = 400;
  service().Show({});
  Frames(1);
  EXPECT_EQ(service()._popup->allLeaders[0]->placeCounter->valueBone->text, "410");
  EXPECT_EQ(service()._popup->allLeaders[7]->placeCounter->valueBone->text, "403");
}

// ---------------------------------------------------------------- the counter

class CounterTest : public ::testing::Test {
 protected:
  CounterTest() {
    Log::SetEcho(false);
    SceneObject& row = engine.CreateObject("Row");
    counter = &row.AddComponent<Counter_Custom>();
    // Both texts are wired before a count starts, since the counter writes the rank to one and the
    // score to the other.
    counter->label = &engine.CreateObject("Rank", &row).AddComponent<Text>();
    counter->valueBone = &engine.CreateObject("Score", &row).AddComponent<Text>();
  }
  // This member hides the free function of the same name, so the call has to be qualified to
  // compile.
  void Frames(int n) { zv::testing::Frames(engine, n); }
  Engine engine;
  Counter_Custom* counter = nullptr;
};

TEST_F(CounterTest, ACountShowsTheStartThenFloorsThenExactlyTheEnd) {
  // Sets the starting value without an animation; SetCount then counts from there.
  counter->SetCountQuiet(25);
  counter->SetDuration(1.0f);
  counter->SetCount(22);
  EXPECT_EQ(counter->GetCount(), 22) << "the target is set at once";
  EXPECT_EQ(counter->label->text, "25");
  std::vector<int> shown;
  // The one-second count takes 60 frames; ten more show that it stays on the end value.
  for (int i = 0; i < 70; ++i) {
    Frames(1);
    shown.push_back(std::stoi(counter->label->text));
  }
  EXPECT_EQ(shown.front(), 25);
  EXPECT_EQ(shown.back(), 22);
  // Read backwards the values must rise, so in time order the count never goes up again.
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
  // Three ranks in 60 frames is 0.05 a frame. The first frame still shows 25, the next is at 24.95
  // and shows 24, so 25 appears once.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 25), 1) << "floors: 24.95 shows 24";
  EXPECT_EQ(counter->_animatedValue, 22);
}

TEST_F(CounterTest, AScoreCountOnTheSameCounterStopsTheRankCount) {
  counter->SetCountQuiet(25);
  counter->SetCountQuiet_Bone(0);
  counter->SetCount(10);
  Frames(20);
  const std::string frozen = counter->label->text;
  EXPECT_NE(frozen, "25");
  // Rank and score share one running animation, so starting the score count leaves the rank label
  // wherever it had got to.
  counter->SetCount_Bone(100);
  Frames(90);
  EXPECT_EQ(counter->label->text, frozen) << "the rank count never resumes";
  EXPECT_EQ(counter->valueBone->text, "100");
  // GetCount gives the target passed to SetCount, wherever the label was stopped.
  EXPECT_EQ(counter->GetCount(), 10);
}

TEST_F(CounterTest, FormatsKeepTheTextAroundThePlaceholderOnly) {
  struct Case {
    const char* format;
    int value;
    const char* shown;
  };
  // A width is honoured, so 42 in four places gets two leading spaces, while a format after the
  // colon is dropped and D3 adds no zeros. Doubled braces become single ones. Another index or an
  // unclosed brace stays as typed.
  const Case cases[] = {
      {"{0}", 7, "7"},       {"#{0}", 7, "#7"},         {"{0:D3}", 7, "7"}, {"No. {0:N2}!", 12, "No. 12!"},
      {"{{{0}}}", 3, "{3}"}, {"[{0,4}]", 42, "[  42]"}, {"{1}", 5, "{1}"},  {"{0", 5, "{0"}};
  for (const Case& c : cases) {
    counter->format = c.format;
    // The first three cases pass 7 in a row, so setting an unchanged value must still rewrite the
    // label.
    counter->SetCountQuiet(c.value);
    EXPECT_EQ(counter->label->text, c.shown) << c.format;
  }
  counter->format_Bone = "{0} pts";
  counter->SetCountQuiet_Bone(9);
  EXPECT_EQ(counter->valueBone->text, "9 pts");
  counter->SetPlayer(405);
  EXPECT_EQ(counter->valueBone->text, "405 pts");
  EXPECT_EQ(counter->_animatedValue_Bone, 9) << "SetPlayer leaves the counted values";
}

}  // namespace
}  // namespace zv::testing
