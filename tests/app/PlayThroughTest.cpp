// A whole run through the driver, as a player would play it: the app starts on the loading
// bar, a finger drops balls until the run is lost, the result list leads to the lose panel,
// and Replay starts a fresh run.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverFixture.h"

namespace zv::testing {
namespace {

class PlayThroughTest : public DriverFixture {
 protected:
  void Finger(const char* phase, double x) {
    Send(std::string(R"({"cmd":"pointer","phase":")") + phase + R"(","x":)" + std::to_string(x) +
         R"(,"y":0})");
  }
  bool Lost() { return PanelShown("PaneLeaderBoard") || PanelShown("PanelLose"); }
  // What a player does when a milestone or reward panel opens mid-run: close it, and close
  // the interstitial that closing it may bring (which covers a second panel until it closes).
  void DismissInterruptions() {
    for (int round = 0; round < 2; ++round)
      for (const char* panel : {"PanelNewUnlock", "PanelCongration"}) {
        if (PanelShown(panel)) Send(std::string(R"({"cmd":"tap","path":"*/)") + panel + R"(/BtnExit"})");
        CloseAds();
      }
    if (Send(R"({"cmd":"state"})")["isPlay"])
      Send(R"({"cmd":"frames","n":45})");  // dropping resumes 0.65 s after a panel hides
  }
  void CloseAds() {
    for (const char* unit : {"interstitial", "rewarded"}) {
      const std::string ads = std::string(R"({"cmd":"ads","network":"mediation","unit":")") + unit;
      if (Send(ads + R"(","action":"status"})")["showing"]) Send(ads + R"(","action":"close"})");
    }
    if (Send(R"({"cmd":"ads","network":"second","unit":"interstitial","action":"status"})")["showing"])
      Send(R"({"cmd":"ads","network":"second","unit":"interstitial","action":"close"})");
  }
};

TEST_F(PlayThroughTest, AFingerPlaysARunToALossThenReplays) {
  ASSERT_EQ(IntoPlay(), "MainGame");
  CommandAnswer state = Send(R"({"cmd":"state"})");
  EXPECT_EQ(state["scoreText"], "Score: 0");
  EXPECT_EQ(state["held"]["tier"], 2);

  // Drops in one column pile up fastest; the merges along the way score.
  int drops = 0;
  while (!Lost() && drops < 600) {
    Finger("down", 0.2 * (drops % 3));
    Send(R"({"cmd":"frames","n":20})");
    Finger("up", 0.2 * (drops % 3));
    Send(R"({"cmd":"frames","n":25})");
    ++drops;
    if (!Lost()) DismissInterruptions();
  }
  ASSERT_TRUE(Lost()) << "no loss after " << drops << " drops: " << Send(R"({"cmd":"state"})").dump()
                      << Send(R"({"cmd":"panels"})").dump();
  state = Send(R"({"cmd":"state"})");
  EXPECT_GT(state["score"].get<int>(), 0);
  EXPECT_TRUE(state["isPlay"]);

  PastTheResultList();
  ASSERT_TRUE(PanelShown("PanelLose"));
  Send(R"({"cmd":"tap","path":"*/PanelLose/BtnReplay"})");
  Send(R"({"cmd":"frames","n":2})");
  EXPECT_FALSE(PanelShown("PanelLose"));
  state = Send(R"({"cmd":"state"})");
  EXPECT_EQ(state["scoreText"], "Score: 0");
  EXPECT_EQ(state["held"]["tier"], 2);
  EXPECT_TRUE(state["balls"].empty());
}

}  // namespace
}  // namespace zv::testing
