// The best score through the driver, as a player keeps it: a run is lost, the board goes on
// merging behind the result list, and the best the device keeps is the score at the loss,
// across a relaunch too.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

class BestScoreTest : public DriverFixture {
 protected:
  // Two touching 16s on the floor at x: 32 points once they merge.
  void MergeSixteens(double x) {
    Spawn(16, x - 0.55, -8.9);
    Spawn(16, x + 0.55, -8.9);
    Send(R"({"cmd":"frames","n":30})");
  }
  CommandAnswer State() { return Send(R"({"cmd":"state"})"); }
  void IntoTheGame() { ASSERT_EQ(IntoPlay(), "MainGame"); }
  std::string BandText() { return Send(R"({"cmd":"object","path":"*/Hud/Best"})")["text"]; }
};

TEST_F(BestScoreTest, TheBestIsTheScoreAtTheLossAndOutlivesARelaunch) {
  EXPECT_EQ(State()["best"], 0) << "answered in the loading scene too";
  IntoTheGame();
  EXPECT_EQ(BandText(), "Best 0");
  MergeSixteens(-3);
  ASSERT_EQ(State()["score"], 32);

  Spawn(2, 0, 9);  // into the lose trigger
  Send(R"({"cmd":"frames","n":5})");
  EXPECT_EQ(State()["best"], 32) << "kept at the moment of loss";
  MergeSixteens(2);  // behind the loss moment
  MergeSixteens(-1);
  CommandAnswer state = State();
  EXPECT_EQ(state["score"], 32);
  EXPECT_EQ(state["scoreText"], "Score: 32");
  EXPECT_EQ(state["best"], 32);
  EXPECT_EQ(BandText(), "Best 32");

  Send(R"({"cmd":"relaunch"})");
  EXPECT_EQ(State()["best"], 32);
  IntoTheGame();
  EXPECT_EQ(State()["score"], 0);
  EXPECT_EQ(BandText(), "Best 32") << "the band shows the kept best in a new run";
  const CommandAnswer prefs = Send(R"({"cmd":"prefs"})");
  bool stored = false;
  for (const auto& [key, value] : prefs["secure"].items())
    stored |= key.starts_with("BestScore_none_") && value == 32;
  EXPECT_TRUE(stored) << "in the tamper-resistant store: " << prefs.dump();
}

}  // namespace
}  // namespace zv::testing
