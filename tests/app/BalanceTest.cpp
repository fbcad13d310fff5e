// The balance harness as a whole program: a run depends only on its strategy and seed, not
// on the worker that played it or what that worker played before, and the summary carries
// every figure per strategy.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

class BalanceTest : public ZelvoraProcess {
 protected:
  // Two seeds per strategy (five strategies), cut at one minute of game time, on `jobs`
  // workers, into `dir`.
  ProcessOutcome Balance(int jobs, const std::string& dir) {
    return Run({"balance", "--runs", "2", "--cut-minutes", "1", "--jobs", std::to_string(jobs), "--out",
                (scratch_ / dir).string()});
  }
};

TEST_F(BalanceTest, SameSeedAndStrategyGiveTheSameRunOnAnyWorker) {
  const ProcessOutcome one = Balance(1, "one"), three = Balance(3, "three");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(three.exitCode, 0) << three.err;
  // One worker plays the ten runs in order; three share them out as they come free.
  const std::string runs = ReadAll(scratch_ / "one" / "runs.tsv");
  EXPECT_EQ(runs, ReadAll(scratch_ / "three" / "runs.tsv"));
  for (const char* timeline : {"timeline_random_1.tsv", "timeline_greedy_2.tsv", "timeline_careless_1.tsv",
                               "timeline_skilled_2.tsv"})
    EXPECT_EQ(ReadAll(scratch_ / "one" / timeline), ReadAll(scratch_ / "three" / timeline)) << timeline;
  // Ten runs, and the strategies really play differently: the paced ones too, from the same
  // seed and the same reaction times.
  EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 11) << runs;
  EXPECT_NE(ReadAll(scratch_ / "one" / "timeline_random_1.tsv"),
            ReadAll(scratch_ / "one" / "timeline_centre_1.tsv"));
  EXPECT_NE(ReadAll(scratch_ / "one" / "timeline_careless_1.tsv"),
            ReadAll(scratch_ / "one" / "timeline_skilled_1.tsv"));
  EXPECT_TRUE(std::filesystem::is_empty(tmp())) << "every run's temporary data folder is removed";
}

TEST_F(BalanceTest, SummaryHoldsEveryFigurePerStrategy) {
  const ProcessOutcome run = Balance(2, "out");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("balance: 10 / 10 runs"), std::string::npos) << run.err;
  const auto summary = nlohmann::json::parse(ReadAll(scratch_ / "out" / "summary.json"));
  EXPECT_EQ(summary["cut_minutes"], 1);
  EXPECT_GT(summary["frames"].get<long>(), 0);
  for (const char* strategy : {"random", "centre", "greedy", "careless", "skilled"}) {
    SCOPED_TRACE(strategy);
    const auto& s = summary["strategies"][strategy];
    EXPECT_EQ(s["runs"], 2);
    for (const char* figure :
         {"median_score", "p90_score", "median_minutes", "share_1024", "share_2048", "median_drops", "cut"})
      EXPECT_TRUE(s.contains(figure) && s[figure].is_number()) << figure;
    EXPECT_GE(s["p90_score"].get<double>(), s["median_score"].get<double>());
    EXPECT_GT(s["median_drops"].get<double>(), 0);
    // No run outlasts the cut; a cut run counts at the cut's length.
    EXPECT_LE(s["median_minutes"].get<double>(), 1.0 + 1e-9);
    EXPECT_GE(s["share_1024"].get<double>(), s["share_2048"].get<double>());
  }
  for (const char* file : {"report.md", "plots.gp", "score_hist.tsv", "minutes_hist.tsv", "tiers.tsv"})
    EXPECT_TRUE(std::filesystem::exists(scratch_ / "out" / file)) << file;
}

TEST_F(BalanceTest, BadArgumentsAreRefused) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"balance", "--runs", "0"},
           {"balance", "--jobs"},
           {"balance", "--seed", "3"},
           {"--headless", "--bot", "--strategy", "sideways"},
           {"--headless", "--strategy", "random"},
       }) {
    const ProcessOutcome run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << args[1];
    EXPECT_EQ(run.err.rfind("zelvora: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace zv::testing
