// A run that outlives the app, through the driver: killed (relaunch) mid-run, the next launch
// gives back the field, the score, the held ball and the preview; a lost run never comes back;
// a saved run that cannot be read gives a fresh run and leaves every other value alone. The
// best score follows the run as it rises.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameController.h"
#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

// Each test plays by sending JSON commands to the driver and judges the game by the state, prefs,
// panels and log that come back. It shapes a run with drops or spawned balls, sends relaunch to
// end that launch, and has to go through IntoTheGame again before it reads the new run. What links
// the two launches is the secure store, which holds the saved run under this key and the best
// score beside it.
const char* const kSavedRunKey = "SavedRun_none_com.zelvora.game";

class ResumeTest : public DriverFixture {
 protected:
  CommandAnswer State() { return Send(R"({"cmd":"state"})"); }
  // A failed ASSERT returns from this helper only, so the calling test carries on and its later
  // checks fail too.
  void IntoTheGame() { ASSERT_EQ(IntoPlay(), "MainGame"); }
  // Drags the dropper to x and lifts: the held ball falls there.
  void DropAt(double x) {
    Press(x, 60);
    Send(R"({"cmd":"frames","n":1})");
  }
  void Lose() {
    Spawn(2, 0, 9);  // into the lose trigger
    Send(R"({"cmd":"frames","n":5})");
  }
  // Looked up afresh on each call, so no reference is kept across a relaunch. The result is
  // dereferenced unchecked, so call it only once the game scene is up.
  GameController& Game() { return *host_->engine().FindFirst<GameController>(); }
  bool SavedRunStored() { return Send(R"({"cmd":"prefs"})")["secure"].contains(kSavedRunKey); }
};

TEST_F(ResumeTest, AKilledRunComesBackAsItWasAndALostOneDoesNot) {
  IntoTheGame();
  EXPECT_FALSE(State()["resumed"]);
  for (const double x : {-3.0, 2.5, -1.0, 3.5, 0.5}) {
    DropAt(x);
    Send(R"({"cmd":"seconds","s":1.5})");
  }
  // The two 16s start 1.1 apart and merge, so the score is above 0 even if none of the five drops
  // met an equal ball.
  Spawn(16, -3.6, -6.5);
  Spawn(16, -2.5, -6.5);
  Send(R"({"cmd":"seconds","s":4})");  // settled: saved
  const CommandAnswer before = State();
  ASSERT_GT(before["score"].get<int>(), 0);
  // Five drops and the merged ball make at most six; asking for four leaves room for merges among
  // them.
  ASSERT_GE(before["balls"].size(), 4u);

  Send(R"({"cmd":"relaunch"})");
  IntoTheGame();
  const CommandAnswer after = State();
  EXPECT_TRUE(after["resumed"]);
  EXPECT_EQ(after["score"], before["score"]);
  EXPECT_EQ(after["scoreText"], before["scoreText"]);
  EXPECT_EQ(after["held"]["tier"], before["held"]["tier"]);
  EXPECT_EQ(after["preview"], before["preview"]);
  EXPECT_EQ(after["achieve"], before["achieve"]);
  EXPECT_EQ(after["count"], before["count"]);
  EXPECT_FALSE(after["isPlay"]);
  // Fatal on purpose: the loop below indexes both lists by the size of the earlier one.
  ASSERT_EQ(after["balls"].size(), before["balls"].size());
  for (std::size_t i = 0; i < before["balls"].size(); ++i) {
    const auto& a = after["balls"][i];
    const auto& b = before["balls"][i];
    EXPECT_EQ(a["tier"], b["tier"]) << i;
    // The distance may differ slightly because the restored balls are simulated again; tier and
    // list order must match exactly.
    EXPECT_LT(
        std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["y"].get<double>() - b["y"].get<double>()),
        0.05)
        << "ball " << i << ": " << a.dump() << " was " << b.dump();
  }
  const CommandAnswer panels = Send(R"({"cmd":"panels"})");
  // The answer carries its own "ok" flag next to the panel names; it is true and would fail the
  // check.
  for (const auto& [panel, shown] : panels.items())
    if (panel != "ok") {
      EXPECT_FALSE(shown.get<bool>()) << panel;
    }

  DropAt(1.5);  // the player plays on
  Send(R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(State()["balls"].size(), before["balls"].size() + 1);
  Lose();
  EXPECT_FALSE(SavedRunStored()) << "a lost run is dropped at the loss";
  // Read before the relaunch, because the next launch starts again from 0 and only the best still
  // shows this score.
  const int final = State()["score"];
  Send(R"({"cmd":"relaunch"})");
  IntoTheGame();
  const CommandAnswer fresh = State();
  EXPECT_FALSE(fresh["resumed"]);
  EXPECT_EQ(fresh["score"], 0);
  EXPECT_EQ(fresh["balls"].size(), 0u);
  EXPECT_EQ(fresh["best"], final);
}

TEST_F(ResumeTest, QuitAndPauseSaveTheRunAsItStands) {
  IntoTheGame();
  DropAt(2);
  Send(R"({"cmd":"frames","n":3})");  // mid-fall: not yet saved
  EXPECT_FALSE(SavedRunStored());
  // The ball is still falling, so it is the pause that stores the run, without waiting for the
  // field to settle.
  Send(R"({"cmd":"pause","paused":true})");
  EXPECT_TRUE(SavedRunStored());
  Send(R"({"cmd":"pause","paused":false})");
  Send(R"({"cmd":"relaunch"})");
  IntoTheGame();
  EXPECT_TRUE(State()["resumed"]);
  EXPECT_EQ(State()["balls"].size(), 1u);
}

TEST_F(ResumeTest, ASavedRunThatCannotBeReadGivesAFreshRunAndKeepsTheRest) {
  IntoTheGame();
  // A known value in the same store, to show that refusing the saved run does not touch its
  // neighbours.
  Send(
      R"({"cmd":"set_pref","store":"secure","key":"BestScore_none_com.zelvora.game","type":"int","value":77})");
  // These are pasted inside a JSON string, hence the backslashes kept by the raw literal: the
  // first arrives as valid JSON with version 99, the second is not JSON at all.
  for (const char* bad : {R"({\"version\":99})", R"(not json)", ""}) {
    Send(std::string(R"({"cmd":"set_pref","store":"secure","key":")") + kSavedRunKey +
         R"(","type":"string","value":")" + bad + R"("})");
    // Taken before the relaunch, so that only this round's log lines are counted and not the
    // errors of earlier rounds.
    const std::int64_t since = Send(R"({"cmd":"log"})")["next"];
    Send(R"({"cmd":"relaunch"})");
    IntoTheGame();
    const CommandAnswer state = State();
    EXPECT_FALSE(state["resumed"]) << bad;
    EXPECT_EQ(state["score"], 0) << bad;
    EXPECT_EQ(state["best"], 77) << bad;
    int errors = 0;
    const CommandAnswer log = Send(R"({"cmd":"log","since":)" + std::to_string(since) + "}");
    for (const auto& line : log["lines"])
      errors +=
          line["level"] == "error" && line["text"].get<std::string>().find("saved run") != std::string::npos;
    // An empty value counts as no saved run and logs nothing; the other two must log exactly one
    // error.
    EXPECT_EQ(errors, *bad ? 1 : 0) << bad;
    if (*bad) {
      EXPECT_FALSE(SavedRunStored()) << "dropped: " << bad;
    }
  }
}

TEST_F(ResumeTest, TheBestFollowsTheRunAndNewBestComparesWithTheRunsStart) {
  IntoTheGame();
  // The relaunch makes 20 the best that the next run starts from, and the first merge (32) already
  // beats it.
  Send(
      R"({"cmd":"set_pref","store":"secure","key":"BestScore_none_com.zelvora.game","type":"int","value":20})");
  Send(R"({"cmd":"relaunch"})");
  IntoTheGame();
  Spawn(16, -3.05, -6.5);
  Spawn(16, -1.95, -6.5);
  Send(R"({"cmd":"frames","n":30})");
  ASSERT_EQ(State()["score"], 32);
  EXPECT_EQ(Send(R"({"cmd":"object","path":"*/Hud/Best"})")["text"], "Best 32") << "shown at once";
  EXPECT_EQ(State()["best"], 32) << "the first rise is kept at once";
  // Placed on the other side of the field, so the two merged balls stay apart: 32 + 32 gives 64,
  // with no further merge adding to it.
  Spawn(16, 1.95, -6.5);
  Spawn(16, 3.05, -6.5);
  // Kept short so that the check below falls within a second of the first store, while the stored
  // best still lags behind the HUD.
  Send(R"({"cmd":"frames","n":20})");
  ASSERT_EQ(State()["score"], 64);
  EXPECT_EQ(Send(R"({"cmd":"object","path":"*/Hud/Best"})")["text"], "Best 64");
  EXPECT_EQ(State()["best"], 32) << "at most once a second";
  Send(R"({"cmd":"seconds","s":1})");
  EXPECT_EQ(State()["best"], 64);

  // Gives the field time to settle so that the run is saved; without that there would be nothing
  // to resume.
  Send(R"({"cmd":"seconds","s":3})");
  Send(R"({"cmd":"relaunch"})");  // killed: the best stays, the run resumes
  IntoTheGame();
  EXPECT_EQ(State()["best"], 64);
  ASSERT_TRUE(State()["resumed"]);
  Lose();
  // Compared with the stored best this would be 64 > 64 and false, so the starting value of 20 has
  // to survive the relaunch with the run.
  EXPECT_TRUE(Game().newBest) << "64 beats the 20 kept when the run began, though 64 is stored";
  EXPECT_EQ(State()["best"], 64);
}

}  // namespace
}  // namespace zv::testing
