// The real binary killed (SIGKILL) at random moments while it plays and saves its run: every
// next launch finds a saved run it can resume (the old one or the new one, never a torn one)
// and a store that verifies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

using Json = nlohmann::json;

class ResumeKillTest : public ZelvoraProcess {
 protected:
  std::vector<std::string> Args() const {
    return {"--headless",         "--drive", "--data-dir", (scratch_ / "data").string(), "--clock",
            "2026-05-01T10:00:00"};
  }
};

// Drops at `x`, then lets the field run long enough for the saves of a drop to happen.
std::string Drop(double x) {
  const std::string at = R"(,"x":)" + std::to_string(x) + R"(,"y":0})";
  return R"({"cmd":"pointer","phase":"down")" + at + "\n" + R"({"cmd":"frames","n":20})" + "\n" +
         R"({"cmd":"pointer","phase":"up")" + at + "\n" + R"({"cmd":"seconds","s":0.6})" + "\n";
}

TEST_F(ResumeKillTest, AKillAtAnyMomentLeavesARunThatResumes) {
  std::mt19937 random(20270102);
  int resumed = 0;
  for (int round = 0; round < 8; ++round) {
    {
      const auto game = Start(Args());
      ASSERT_TRUE(game->Send(R"({"cmd":"ads","network":"second","unit":"appopen","action":"nofill"})"));
      ASSERT_TRUE(game->Send(R"({"cmd":"seconds","s":5})"));
      std::string batch;
      for (int i = 0; i < 12; ++i) batch += Drop(std::uniform_real_distribution<double>(-4, 4)(random));
      ASSERT_TRUE(game->Send(batch));
      game->ReadLine();
      game->ReadLine();  // in the game scene: kill it somewhere in the drops that follow
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 600)(random)));
      EXPECT_EQ(game->Kill(SIGKILL), 128 + SIGKILL);
    }
    const ProcessOutcome next =
        Run(Args(), R"({"cmd":"ads","network":"second","unit":"appopen","action":"nofill"}
{"cmd":"seconds","s":5}
{"cmd":"state"}
{"cmd":"log"}
)");
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const std::vector<std::string> lines = next.lines();
    ASSERT_EQ(lines.size(), 4u) << next.out;
    const Json state = Json::parse(lines[2]);
    resumed += state.at("resumed").get<bool>();
    const Json log = Json::parse(lines[3]);
    for (const Json& line : log.at("lines"))
      EXPECT_NE(line.at("level"), "error") << "round " << round << ": " << line.dump();
  }
  EXPECT_GT(resumed, 0) << "some kill came after a save";
}

}  // namespace
}  // namespace zv::testing
