// The result rank list after a loss: the stored rank and score, the first fill and scroll,
// the final layout, the top of the game, rows at ranks without a name line, and the panel.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/present/Button.h"
#include "platform/present/Image.h"
#include "platform/present/ScrollRect.h"
#include "rank/RankFixture.h"
#include "storage/GameData.h"

namespace zv::testing {
namespace {

// Checks what the result list shows after a loss, from the loss itself to the Next button. Lose
// starts a run, fixes the random draw and triggers the loss; straight afterwards the rows hold the
// first fill, and about a second later the final layout. Rows are read back as name, rank and
// score texts, so whole layouts can be compared at once. The stored rank in GameData carries over
// from one loss to the next within a test, so tests set it before losing when they need another
// start.
struct Row {
  std::string name, rank, score;
  bool operator==(const Row&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.name << ", " << r.rank << ", " << r.score << "}";
}

// Read in binary and split by the app's own SplitLines, so line numbers match the ranks the rows
// look up. If the file cannot be opened the text stays empty, and the size check in the first test
// fails.
std::vector<std::string> ShippedNames() {
  std::ifstream in(std::string(ZELVORA_DATA_DIR) + "/usernames.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return LeaderBoardData_Custom::SplitLines(text.str());
}

class ResultListTest : public RankFixture {
 protected:
  // Ends a fresh run of score `score` with the list's draw of d, as the loss does.
  void Lose(int score, int d) {
    // The order matters: the score is set after Init has begun the run, and the draw is fixed
    // last, since any draw in between would use it up. `d` must be a value Range(2, 5) can give,
    // or the seed search in NextDrawIs never ends.
    game().Init();
    game().run.scorce = score;
    NextDrawIs(d);
    game().LoseNotifi();
  }
  Row RowAt(int k) {
    const Item_Cus2& r = *list().items[static_cast<std::size_t>(k)];
    return {r.username->text, r.rankname->text, r.valuename->text};
  }
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (int k = 0; k < list().rowCount(); ++k) rows.push_back(RowAt(k));
    return rows;
  }
  // The player's own row, shown apart from the list while it scrolls. Its texts can be read even
  // when it is hidden, so tests check FloatingShown as well.
  Row Floating() { return {list().username->text, list().rankname->text, list().valuename->text}; }
  bool FloatingShown() { return list().playerItemContainer->activeSelf(); }
  // There is no range check, so ranks below 0 or past the last line must be compared with
  // Item_Cus2::StandInName instead.
  std::string Name(int rank) { return names[static_cast<std::size_t>(rank)]; }

  const std::vector<std::string> names = ShippedNames();
};

TEST_F(ResultListTest, TheShippedNamesCoverEveryRankOfAFreshInstall) {
  const int n = list().rowCount();
  ASSERT_GE(n, 5);
  // A fresh install starts at rank 900 and the smallest draw is 2, so the first fill begins at 895
  // at the latest and its last row is 894 + n, within the 900 + n lines required.
  ASSERT_GE(names.size(), static_cast<std::size_t>(900 + n));
  for (int rank = 0; rank < 900 + n; ++rank) EXPECT_FALSE(Name(rank).empty()) << "line " << rank;
}

TEST_F(ResultListTest, AFreshInstallWithDrawThreeShowsRank897AndStores894) {
  Lose(150, 3);
  // The shown rank is 900 - 3 = 897, and the stored one lies three further up, 897 - 3 = 894,
  // where the next loss starts.
  EXPECT_EQ(GameData::Rank(), 894);
  EXPECT_EQ(GameData::NumberBone(), 150);
  EXPECT_EQ(list().valueRank, 897);
  EXPECT_TRUE(FloatingShown());
  EXPECT_EQ(Floating(), (Row{"YOU", "897", "150"}));
  for (int k = 0; k < list().rowCount(); ++k)
    EXPECT_EQ(RowAt(k), (Row{Name(894 + k), std::to_string(894 + k), std::to_string(147 + k)}))
        << "first fill, row " << k;

  Frames(1);
  EXPECT_FLOAT_EQ(list().scrollView->verticalNormalizedPosition(), 0.5f)
      << "jumps to the middle, then scrolls up";
  Seconds(1.1);
  EXPECT_FALSE(FloatingShown());
  EXPECT_FALSE(list().scrollView->enabled());
  EXPECT_FLOAT_EQ(list().scrollView->verticalNormalizedPosition(), 1.0f);
  std::vector<Row> expected = {
      {Name(894), "894", "153"}, {Name(895), "895", "152"}, {Name(896), "896", "151"}, {"YOU", "897", "150"}};
  // Row 3 is the player, so row k lies k - 3 places below: row 4 shows rank 898 and score 149.
  for (int k = 4; k < list().rowCount(); ++k)
    expected.push_back({Name(897 + k - 3), std::to_string(897 + k - 3), std::to_string(150 - (k - 3))});
  EXPECT_EQ(Rows(), expected);

  const Item_Cus2& you = *list().items[3];
  EXPECT_EQ(you.username->color, you.color) << "the player's row is drawn in its own colour";
  EXPECT_EQ(you.sprite->color, you.color);
  EXPECT_EQ(list().items[2]->sprite->color, list().items[2]->color2);
}

TEST_F(ResultListTest, ReachingRankOneLaysOutTheTopOfTheGameWithoutAScroll) {
  // 4 - 3 = 1 puts the player first, with no rivals above to scroll past. Row 0 is the player and
  // row k shows rank k + 1, so row 1 has rank 2 and score 299.
  GameData::SetRank(4);
  Lose(300, 3);
  EXPECT_EQ(GameData::Rank(), 1);
  EXPECT_TRUE(list().isTop);
  EXPECT_FALSE(FloatingShown());
  EXPECT_FALSE(ValueTween::Of(*engine).IsTweening(list())) << "no scroll";
  std::vector<Row> expected = {{"YOU", "1", "300"}};
  for (int k = 1; k < list().rowCount(); ++k)
    expected.push_back({Name(k + 1), std::to_string(k + 1), std::to_string(300 - k)});
  EXPECT_EQ(Rows(), expected);
  Seconds(1.5);
  EXPECT_EQ(Rows(), expected) << "nothing moves afterwards";
}

TEST_F(ResultListTest, AtTheTopLaterShowingsKeepTheTopLayoutAndOtherRanksLeaveTheRowsAlone) {
  GameData::SetRank(4);
  Lose(300, 3);
  // Closes the panel, so that the next loss opens it afresh.
  pane().BtnNext();
  // Stored rank 1 and d = 2 would show −1: it is the top of the game again, with this run's score.
  Lose(80, 2);
  EXPECT_EQ(GameData::Rank(), 1);
  EXPECT_EQ(list().valueRank, 1);
  EXPECT_EQ(RowAt(0), (Row{"YOU", "1", "80"}));
  EXPECT_EQ(RowAt(1), (Row{Name(2), "2", "79"}));
  Seconds(1.5);
  pane().BtnNext();

  // Taken before the third loss, whose rank 50 - 4 = 46 and score 999 must not appear in any row.
  const std::vector<Row> before = Rows();
  GameData::SetRank(50);
  Lose(999, 4);
  EXPECT_EQ(GameData::Rank(), 50 - 4 - 3) << "the stored rank still moves";
  EXPECT_FALSE(FloatingShown());
  EXPECT_EQ(Rows(), before) << "once at the top, the list shows no other rank";
}

TEST_F(ResultListTest, NoRowEverShowsARankBelowOneOrAnEmptyName) {
  struct Case {
    int stored, d;
  };
  // Shown ranks −3 … 2: the rows reach below rank 0, where no name line exists.
  for (const Case c : {Case{1, 4}, Case{1, 2}, Case{3, 2}, Case{4, 2}, Case{5, 3}}) {
    GameData::SetRank(c.stored);
    Popup_cus2& fresh = list();
    // isTop stays set once the top is reached, so without this reset later cases would only see
    // the top layout left by an earlier one.
    fresh.isTop = false;
    Lose(40, c.d);
    EXPECT_EQ(GameData::Rank(), 1);
    // Checking every frame covers the first fill, the scroll and the final fill; 70 frames run a
    // little past the second these take.
    for (int frame = 0; frame < 70; ++frame) {
      for (const Row& row : Rows()) {
        EXPECT_FALSE(row.name.empty()) << c.stored << "/" << c.d;
        EXPECT_GE(std::stoi(row.rank), 1) << c.stored << "/" << c.d;
      }
      if (FloatingShown()) {
        EXPECT_GE(std::stoi(Floating().rank), 1);
      }
      Frames(1);
    }
    pane().BtnNext();
  }
}

TEST_F(ResultListTest, ARivalAtARankWithNoNameLineGetsAStandInNameAndRankOne) {
  GameData::SetRank(5);
  // Row 0 has rank 2 - 3 = -1, shown as 1, with score 40 - 3 = 37. Row 1 has rank 0, which does
  // have a name line but is also shown as 1.
  Lose(40, 3);  // R = 2: the first fill starts at rank −1
  EXPECT_EQ(list().valueRank, 2);
  EXPECT_EQ(RowAt(0), (Row{Item_Cus2::StandInName(-1), "1", "37"}));
  EXPECT_EQ(RowAt(1), (Row{Name(0), "1", "38"}));
  Seconds(1.1);
  EXPECT_EQ(RowAt(0), (Row{Item_Cus2::StandInName(-1), "1", "43"})) << "the same name in the final fill";
  EXPECT_EQ(RowAt(3), (Row{"YOU", "2", "40"}));
  EXPECT_FALSE(Item_Cus2::StandInName(-2).empty());
  EXPECT_NE(Item_Cus2::StandInName(-1), Item_Cus2::StandInName(-2));
}

TEST_F(ResultListTest, AShortNameListOrABlankLineGivesStandInNamesAndACarriageReturnStays) {
  // Splits into "Zero\r", "One\r", an empty line, a line of two spaces and "Four". Ranks 2 and 3
  // are therefore blank, while 5 and 897 lie past the end.
  const auto text = std::make_shared<const std::string>("Zero\r\nOne\r\n\n  \nFour");
  for (const Ref<Item_Cus2>& row : list().items) row->usernamesText = text;
  Item_Cus2& row = *list().items[0];
  struct Case {
    int rank;
    std::string name;
  };
  const Case cases[] = {{1, "One\r"},
                        {4, "Four"},
                        {2, Item_Cus2::StandInName(2)},
                        {3, Item_Cus2::StandInName(3)},
                        {5, Item_Cus2::StandInName(5)},
                        {897, Item_Cus2::StandInName(897)}};
  for (const Case& c : cases) {
    row.SetUp_Enemy(c.rank, 10);
    EXPECT_EQ(row.username->text, c.name) << c.rank;
  }
}

TEST_F(ResultListTest, NegativeScoresShowAsZeroOnRivalRows) {
  Lose(2, 3);
  Seconds(1.1);
  EXPECT_EQ(RowAt(3).score, "2");
  EXPECT_EQ(RowAt(4).score, "1");
  EXPECT_EQ(RowAt(5).score, "0");
  // Row 6 would be 2 - 3 = -1, so from here on the zero comes from the lower limit and not from
  // the subtraction.
  for (int k = 6; k < list().rowCount(); ++k) EXPECT_EQ(RowAt(k).score, "0") << k;
}

TEST_F(ResultListTest, ThePanelBlocksDroppingHidesTheOfferAndRevealsNextAfterOneSecond) {
  SceneObject& next = *pane().btnNext;
  SceneObject* offer = engine->Find("Canvas/PanelGemNext");
  ASSERT_TRUE(offer->activeSelf());
  Lose(10, 3);
  EXPECT_TRUE(pane().object().activeSelf()) << "the loss opens the result list";
  EXPECT_FALSE(offer->activeSelf());
  // True means that dropping is blocked, despite the name; it turns false again some time after
  // Next is pressed.
  EXPECT_TRUE(game().isPlay);
  bool congra = false;
  engine->Find("AudioManager/Fx1")
      ->GetComponent<AudioSource>()
      ->ForEachVoice([&](const AudioSource::Voice& v) { congra |= v.clip.name() == "congra"; });
  EXPECT_TRUE(congra);
  // 59 frames stay just short of one second and the 60th completes it, which pins the delay to the
  // exact frame.
  Frames(59);
  EXPECT_FALSE(next.activeSelf());
  Frames(1);
  EXPECT_TRUE(next.activeSelf());
}

TEST_F(ResultListTest, NextOpensTheLosePanelThenClosesAndUnblocksDroppingLater) {
  Lose(10, 3);
  // Long enough for the Next button to have appeared, since it is hidden for the first second.
  Seconds(1.1);
  SceneObject* lose = engine->Find("Canvas/PanelLose");
  ASSERT_TRUE(engine->Find("*/PaneLeaderBoard/BtnNext")->GetComponent<Button>()->Click());
  EXPECT_TRUE(lose->activeSelf());
  EXPECT_FALSE(pane().object().activeSelf());
  EXPECT_TRUE(game().isPlay) << "dropping resumes after the controller's own delay";
  Seconds(0.7);
  EXPECT_FALSE(game().isPlay);
}

TEST_F(ResultListTest, ARankPopupLeftOpenClosesSoNextCanBePressed) {
  service().Show({});
  Seconds(2);
  // Counts popups actually visible: the template is left out, and activeInHierarchy also rules out
  // a copy whose parent is hidden.
  auto shownPopups = [&] {
    int shown = 0;
    engine->ForEachObject([&](SceneObject& o) {
      if (!o.isTemplate() && o.activeInHierarchy() && o.GetComponent<Popup_Custom>()) ++shown;
    });
    return shown;
  };
  // Confirms that a popup is open before the loss; otherwise the zero expected later would prove
  // nothing.
  ASSERT_EQ(shownPopups(), 1);
  Lose(10, 3);
  Seconds(1.1);
  EXPECT_EQ(shownPopups(), 0) << "nothing is drawn over the list";
  EXPECT_TRUE(pane().btnNext->activeInHierarchy());
}

}  // namespace
}  // namespace zv::testing
