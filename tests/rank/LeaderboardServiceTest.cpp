// The rank service: the stored popup rank, the rank step, the popup copies, the username
// list and the trigger's handlers.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/present/Button.h"
#include "platform/present/ScrollRect.h"
#include "rank/Demo_Custom.h"
#include "rank/RankFixture.h"

namespace zv::testing {
namespace {

// Exercises the rank service in a live scene, from the stored rank through the rank step to the
// popup copy that shows the result. A test fixes the stored rank and the step first, because Show
// reads both and stores the new rank within its own call. The copy it makes starts animating one
// frame later, so checks on the stored rank need no frame while checks on the running popup run at
// least one. Later tests cover the username lines, the trigger's handlers and the buttons, which
// all end in the same service and its latest copy.
class LeaderboardServiceTest : public RankFixture {
 protected:
  // Makes the template's rank step exactly `step`: no row scores reach the player's score.
  void StepIs(int step) {
    // The step is Sort plus the number of rows scoring at least valuePlayer. Row scores start near
    // 400, so a million leaves that count at zero and the step equals Sort.
    popupTemplate().valuePlayer = 1000000;
    service().Sort = step;
  }
  int StoredOnDisk() {
    // A second reader on the same file sees what was flushed, not what the engine still holds in
    // memory. The fallback -999 tells a missing key apart from the ranks used here.
    PlainPrefs reread(folder / PlainPrefs::kFileName);
    return reread.GetInt(Leaderboard_Custom::PlayerRankKey, -999);
  }
  void Store(int rank) { PlainPrefs::Of(*engine).SetInt(Leaderboard_Custom::PlayerRankKey, rank); }
};

TEST_F(LeaderboardServiceTest, AFreshInstallReadsTwentyFiveAndAStepOfThreeStoresAndShowsTwentyTwo) {
  EXPECT_EQ(service().GetRank(), 25);
  EXPECT_FALSE(PlainPrefs::Of(*engine).HasKey(Leaderboard_Custom::PlayerRankKey))
      << "the default is not written";
  StepIs(3);
  int finished = 0;
  service().Show([&] { ++finished; });
  EXPECT_EQ(service().GetRank(), 22);
  // No frame has run since Show, so this holds only if the rank is written and flushed inside that
  // call.
  EXPECT_EQ(StoredOnDisk(), 22) << "stored and flushed before any animation";
  ASSERT_TRUE(FramesUntil([&] { return finished == 1; }));
  const Popup_Custom& shown = *service()._popup;
  // The first row stands two ranks above the new one, here 20, so rank 22 falls in row 2.
  EXPECT_EQ(Read(*shown.allLeaders[2]), (PopupRow{"You", "#22", "1000000"}));
}

TEST_F(LeaderboardServiceTest, TheNewRankIsOldMinusStepButNeverBelowOne) {
  struct Case {
    int stored, step, expected;
  };
  // The result is stored minus step, raised to 1 when lower: 4 - 9 gives -5 and stores 1. A
  // negative step moves the player down, so 10 - (-2) stores 12.
  const Case cases[] = {{25, 3, 22}, {1, 5, 1}, {1, 0, 1}, {4, 4, 1}, {4, 9, 1}, {10, 0, 10}, {10, -2, 12}};
  for (const Case& c : cases) {
    Store(c.stored);
    StepIs(c.step);
    service().Show({});
    EXPECT_EQ(service().GetRank(), c.expected) << c.stored << " - " << c.step;
  }
}

TEST_F(LeaderboardServiceTest, ResetStoresTwentyFiveOnDiskAndTheNextShowStartsThere) {
  Store(7);
  service().Reset();
  EXPECT_EQ(StoredOnDisk(), 25);
  StepIs(3);
  service().Show({});
  // The show starts a frame after the call; before that the floating row has no old rank to check.
  Frames(1);
  const Popup_Custom& shown = *service()._popup;
  EXPECT_EQ(shown.playerItem->placeCounter->label->text, "#25")
      << "the floating row starts from the old rank";
  EXPECT_EQ(service().GetRank(), 22);
}

TEST_F(LeaderboardServiceTest, EachShowAddsACopyAndTheServiceKeepsOnlyTheLatest) {
  EXPECT_TRUE(PopupCopies().empty());
  EXPECT_FALSE(service()._popup) << "no copy before the first show";
  service().Show({});
  Frames(1);
  service().Show({});
  Frames(1);
  const std::vector<SceneObject*> copies = PopupCopies();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_TRUE(copies[0]->activeSelf()) << "the first copy is neither hidden nor destroyed";
  // Copies come in hierarchy order, so the second entry is the newer one, and _popup must have
  // moved on to it.
  EXPECT_EQ(&service()._popup->object(), copies[1]);
  EXPECT_EQ(copies[1]->name(), "Popup_Custom");
}

TEST_F(LeaderboardServiceTest, ACopyIsPreparedAtOnceAndShownOneFrameLater) {
  StepIs(3);
  service().Show({});
  // These checks run before any frame, so they see what Show prepares in its own call: scaled to
  // nothing, scrolling disabled and centred sideways.
  Popup_Custom& copy = *service()._popup;
  EXPECT_EQ(copy.popup->transform().localScale(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(copy.scrollView->enabled());
  EXPECT_FLOAT_EQ(copy.scrollView->horizontalNormalizedPosition(), 0.5f);
  EXPECT_EQ(copy.X, 400) << "a created popup starts from 400";
  EXPECT_FALSE(ValueTween::Of(*engine).IsTweening(copy)) << "the show waits a frame";
  Frames(1);
  EXPECT_TRUE(ValueTween::Of(*engine).IsTweening(copy));
}

TEST_F(LeaderboardServiceTest, HideBeforeAnyShowDoesNothingAndNeverCallsBack) {
  bool called = false;
  // With no copy to hide the callback is dropped, so a caller cannot count on it to continue.
  service().Hide([&] { called = true; });
  Frames(2);
  EXPECT_FALSE(called);
}

TEST_F(LeaderboardServiceTest, ASecondServiceRemovesItsOwnObject) {
  SceneObject& second = engine->CreateObject("Another");
  second.AddComponent<Leaderboard_Custom>();
  Frames(1);
  EXPECT_EQ(Leaderboard_Custom::Instance.get(), &service());
  // The whole second object goes, not just its component, and Instance still refers to the first
  // service.
  EXPECT_EQ(engine->Find("Another"), nullptr);
}

TEST_F(LeaderboardServiceTest, UsernameLinesSplitAtLineFeedsOnlyAndKeepCarriageReturns) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // A line feed separates lines rather than ending them, so "a\n\nb\n" gives four entries, the
  // last one empty, and an empty text gives one empty entry.
  const Case cases[] = {
      {"Ann\r\nBob", {"Ann\r", "Bob"}}, {"a\n\nb\n", {"a", "", "b", ""}}, {"", {""}}, {"one", {"one"}}};
  for (const Case& c : cases) EXPECT_EQ(LeaderBoardData_Custom::SplitLines(c.text), c.lines) << c.text;

  LeaderBoardData_Custom asset;
  asset.usernamesText = std::make_shared<const std::string>("Ann\r\nAnn\r\nAnn\r\n");
  const std::vector<std::string> names = {
      asset.CreatePlayerInfo().Username, asset.CreatePlayerInfo().Username, asset.CreatePlayerInfo().Username,
      asset.CreatePlayerInfo().Username};
  // The text splits into three "Ann\r" lines and a trailing empty one. Which line a call picks is
  // not fixed, so both are accepted.
  for (const std::string& name : names) EXPECT_TRUE(name == "Ann\r" || name.empty()) << name;
  EXPECT_EQ(asset.CreatePlayerInfo().valueBone, 0);

  LeaderBoardData_Custom empty;
  EXPECT_EQ(empty.CreatePlayerInfo().Username, "") << "an empty text still yields a name: the empty one";
}

TEST_F(LeaderboardServiceTest, ANameLineEndingInACarriageReturnShowsItOnTheRow) {
  data().usernamesText = std::make_shared<const std::string>("Zed\r\n");
  // The split list is kept after this call. Replacing the text afterwards must have no effect,
  // which is why "ignored" may not turn up on a row.
  data().Usernames();  // cached from here on, as on first use
  data().usernamesText = std::make_shared<const std::string>("ignored");
  StepIs(2);
  service().Show({});
  Frames(1);
  // Row 2 is included: "You" is written there when the player lands, and one frame into the show
  // that has not happened.
  for (const Ref<Item_Custom>& row : service()._popup->allLeaders) {
    const std::string name = row->username->text;
    EXPECT_TRUE(name == "Zed\r" || name.empty()) << name;
  }
}

TEST_F(LeaderboardServiceTest, TheTriggerShowsOnStartAndItsHandlersHideAndReset) {
  // Taken before the trigger exists, so the lines its first show logs are counted too.
  const std::int64_t mark = Log::Next();
  engine->CreateObject("Trigger").AddComponent<Demo_Custom>();
  Frames(1);
  ASSERT_EQ(PopupCopies().size(), 1u) << "shown when the trigger starts";
  ASSERT_TRUE(FramesUntil([&] {
    const auto lines = InfoLinesSince(mark);
    return std::find(lines.begin(), lines.end(), "Rank popup animation is finished!") != lines.end();
  }));
  // A plain local attached to no object, so its handlers have to reach the service without a scene
  // object of their own.
  Demo_Custom trigger;
  // With no duration the hide completes inside OnClickHide, so the next checks need no frames.
  data().popupDisappearDuration = 0;
  trigger.OnClickHide();
  EXPECT_FALSE(PopupCopies()[0]->activeSelf());
  EXPECT_EQ(InfoLinesSince(mark).back(), "Rank is hidden");
  trigger.OnClickReset();
  EXPECT_EQ(service().GetRank(), 25);
}

TEST_F(LeaderboardServiceTest, TheRankButtonShowsThePopupAndItsCloseButtonHidesIt) {
  SceneObject* button = engine->Find("*/BtnRank");
  ASSERT_NE(button, nullptr);
  Frames(5);
  EXPECT_TRUE(PopupCopies().empty()) << "nothing shows before the button is pressed";
  ASSERT_TRUE(button->GetComponent<Button>()->Click());
  ASSERT_EQ(PopupCopies().size(), 1u);
  Seconds(3);
  SceneObject* close = engine->Find("*/Popup_Custom/Panel/BtnClose");
  ASSERT_NE(close, nullptr);
  // Taken after the show, so the exact comparison below sees just what closing logs.
  const std::int64_t mark = Log::Next();
  ASSERT_TRUE(close->GetComponent<Button>()->Click());
  Seconds(1);
  EXPECT_FALSE(PopupCopies()[0]->activeSelf());
  EXPECT_EQ(InfoLinesSince(mark), (std::vector<std::string>{"Rank is hidden"}));
}

}  // namespace
}  // namespace zv::testing
