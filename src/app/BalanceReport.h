// The balance harness's figures per strategy and the files it leaves: summary.json,
// runs.tsv, the plots' data, plots.gp (for gnuplot, drawn by `./run balance`) and report.md.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/Balance.h"

namespace zv {

struct StrategyFigures {
  BotStrategy strategy = BotStrategy::Greedy;
  int runs = 0;
  int cut = 0;  // runs still going at the cut (counted at that length)
  double medianScore = 0, p90Score = 0;
  double medianMinutes = 0;             // game time to the loss
  double share1024 = 0, share2048 = 0;  // of runs whose highest tier reached 1024, 2048
  double medianDrops = 0;
};

// How the harness ran, for the summary.
struct BalanceCost {
  int jobs = 0;
  int cutMinutes = Balance::kCutMinutes;
  double wallSeconds = 0;
};

class BalanceReport {
 public:
  // One entry per strategy of kBotStrategies that has runs, in that order.
  static std::vector<StrategyFigures> Summarise(const std::vector<BalanceRun>& runs);

  // Writes every file into `dir` (created when missing). Throws BalanceError when a file
  // cannot be written.
  static void Write(const std::string& dir, const std::vector<BalanceRun>& runs, const BalanceCost& cost);

  // The value at fraction `q` (0 … 1) of `values` by linear interpolation between the ranks;
  // 0 for none.
  static double Quantile(std::vector<double> values, double q);
};

}  // namespace zv
