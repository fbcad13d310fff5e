// The rank board inside "MainGame": a loss opens the result list, whose Next opens the lose
// panel, and the rank button shows the popup over the game.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/LossMoment.h"
#include "platform/present/Button.h"
#include "rank/PaneLeaderBoard.h"

namespace zv::testing {
namespace {

class RankWiringTest : public GameFixture {
 protected:
  RankWiringTest() { Frames(1); }
  SceneObject& At(const char* path) {
    SceneObject* o = engine->Find(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return *o;
  }
};

TEST_F(RankWiringTest, ALossOpensTheResultListAndItsNextOpensTheLosePanel) {
  SceneObject& list = At("Canvas/PaneLeaderBoard");
  SceneObject& lose = At("Canvas/PanelLose");
  EXPECT_EQ(game().scene.panelLose, list.ref());
  EXPECT_EQ(list.GetComponent<PaneLeaderBoard>()->panelLose, lose.ref());
  game().LoseNotifi();
  EXPECT_FALSE(list.activeSelf()) << "the loss moment comes first";
  Seconds(game().scene.lossMoment->seconds);
  EXPECT_TRUE(list.activeSelf());
  EXPECT_FALSE(lose.activeSelf());
  Seconds(1.1);
  ASSERT_TRUE(At("*/PaneLeaderBoard/BtnNext").GetComponent<Button>()->Click());
  EXPECT_TRUE(lose.activeSelf());
  EXPECT_FALSE(list.activeSelf());
}

TEST_F(RankWiringTest, TheRankButtonShowsThePopupOverTheGame) {
  EXPECT_EQ(engine->Find("*/Popup_Custom"), nullptr);
  ASSERT_TRUE(At("*/BtnRank").GetComponent<Button>()->Click());
  Seconds(0.5);
  EXPECT_NE(engine->Find("*/Popup_Custom/Panel/ScrollView"), nullptr);
}

}  // namespace
}  // namespace zv::testing
