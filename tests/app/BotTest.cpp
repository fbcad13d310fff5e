// The bot as a whole program: it plays and reports, a seeded run ends on a known world hash
// (the golden determinism check), and a soak finds no escape, no sanitizer report and flat
// memory.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

// The world hash of `--headless --bot --seed 7 --frames 20000 --clock 2024-05-01T08:00:00`:
// every body's position and rotation, the score and the frame count after 20,000 frames.
//
// It changes when physics, the game's rules, its scenes or the bot change on purpose. Then
// check that the change was meant (the bot still plays: see the run lines), run
//   build/debug/zelvora --headless --bot --seed 7 --frames 20000 --clock 2024-05-01T08:00:00
// and paste the "hash 0x…" of its summary line here. A hash that differs between two runs
// of one build is a determinism fault, never a reason to update it.
constexpr const char* kGoldenHash = "0xd686d17e8b533bf9";

const std::vector<std::string> kGoldenRun = {"--headless", "--bot", "--seed",  "7",
                                             "--frames",   "20000", "--clock", "2024-05-01T08:00:00"};

struct Summary {
  bool found = false;
  long runs = 0, bestScore = 0, highestTier = 0, drops = 0, frames = 0;
  std::string hash;
};

Summary Parse(const std::string& out) {
  static const std::regex line(
      R"(bot: (\d+) runs[^,]*, best score (\d+), mean score [\d.]+, highest tier (\d+), (\d+) drops, (\d+) frames in [\d.]+ s \(\d+ frames/s\), hash (0x[0-9a-f]{16}))");
  std::smatch m;
  Summary s;
  if (!std::regex_search(out, m, line)) return s;
  s.found = true;
  s.runs = std::stol(m[1]);
  s.bestScore = std::stol(m[2]);
  s.highestTier = std::stol(m[3]);
  s.drops = std::stol(m[4]);
  s.frames = std::stol(m[5]);
  s.hash = m[6];
  return s;
}

class BotTest : public ZelvoraProcess {};

TEST_F(BotTest, PlaysLikeAPlayerAndSummarises) {
  const ProcessOutcome run = Run({"--headless", "--bot", "--seed", "5", "--frames", "6000"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Summary s = Parse(run.out);
  ASSERT_TRUE(s.found) << run.out;
  EXPECT_EQ(s.frames, 6000);
  // 100 s of play: a drop every second or two, and aimed drops merge well past the droppable tiers.
  EXPECT_GE(s.drops, 40);
  EXPECT_GE(s.highestTier, 64);
  EXPECT_GE(s.bestScore, 500);
  EXPECT_TRUE(std::filesystem::is_empty(tmp())) << "the bot's temporary data folder is removed at exit";
}

// The paced players drop a reaction time (0.3–1.5 s) after each new ball appears, and the
// next ball comes 0.5 s after a release: 0.8–2.0 s a drop, never waiting for the field (an
// eager bot drops every 0.55 s, a waiting one every 1.5–3 s). The same seed plays the same game.
TEST_F(BotTest, PacedPlayersDropAtAPersonsPaceAndRepeatThemselves) {
  std::string hashes[2];
  int k = 0;
  for (const char* strategy : {"careless", "skilled"}) {
    SCOPED_TRACE(strategy);
    const std::vector<std::string> args{
        "--headless", "--bot",    "--strategy", strategy,  "--seed",
        "4",          "--frames", "4800",       "--clock", "2024-05-01T08:00:00"};
    const ProcessOutcome run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Summary first = Parse(run.out), second = Parse(Run(args).out);
    ASSERT_TRUE(first.found && second.found) << run.out;
    EXPECT_EQ(first.hash, second.hash) << "two runs of one seed differ: a determinism fault";
    // 80 s, a few of them loading and behind panels.
    EXPECT_GE(first.drops, 35);
    EXPECT_LE(first.drops, 100);
    hashes[k++] = first.hash;
  }
  EXPECT_NE(hashes[0], hashes[1]) << "the two paced players drop at different spots";
}

TEST_F(BotTest, LimitsAreCheckedOnTheCommandLine) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--bot", "--runs", "0"},
           {"--bot", "--runs", "2", "--frames", "10"},
           {"--bot", "--drive"},
           {"--soak"},
           {"--headless", "--runs", "3"},
       }) {
    const ProcessOutcome run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("zelvora: ", 0), 0u) << run.err;
  }
}

TEST_F(BotTest, SeededRunEndsOnTheGoldenWorldHash) {
  const Summary first = Parse(Run(kGoldenRun).out);
  const Summary second = Parse(Run(kGoldenRun).out);
  ASSERT_TRUE(first.found && second.found);
  ASSERT_EQ(first.hash, second.hash) << "two runs of one build differ: a determinism fault";
  EXPECT_EQ(first.hash, kGoldenHash)
      << "the game after 20,000 bot frames is not what it was. If physics, rules, scenes or the bot "
         "changed on purpose, update kGoldenHash in tests/app/BotTest.cpp (see the comment there).";
}

TEST_F(BotTest, SoakOfAHundredThousandFramesStaysInsideAndFlat) {
  // A small quarantine: ASan's default one (256 MB of freed blocks kept back) would fill up
  // through the whole run and read as growth.
  const ProcessOutcome run = Run({"--headless", "--bot", "--seed", "3", "--frames", "100000", "--soak"}, "",
                                 {{"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=2"}});
  std::cout << run.out;  // the run lines and the soak figures, for the test log
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("ERROR: AddressSanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("soak: 0 escapes"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(flat)"), std::string::npos) << run.out;
  // The aimer waits for a still pile before each drop: about one drop in 110 frames.
  EXPECT_GE(Parse(run.out).drops, 800);
}

}  // namespace
}  // namespace zv::testing
