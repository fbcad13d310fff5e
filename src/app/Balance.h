// The balance harness: the bot plays many seeded runs with each strategy, every run from a
// fresh game in its own temporary data folder, shared out over worker processes.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <vector>

#include "app/Bot.h"

namespace zv {

// A harness that could not finish: a worker failed or a run got stuck; what() says which.
class BalanceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One finished (or cut) run of the harness.
struct BalanceRun {
  BotStrategy strategy = BotStrategy::Greedy;
  std::uint64_t seed = 0;
  int score = 0;
  int highestTier = 0;
  int drops = 0;
  bool cut = false;             // still going at the cut
  std::int64_t playFrames = 0;  // frames of play to the loss (or the cut)
  std::int64_t frames = 0;      // every frame the run took, loading included
  std::vector<int> timeline;    // the score every kTimelineSeconds of play

  double minutes() const;
  bool operator==(const BalanceRun&) const = default;
};

class Balance {
 public:
  static constexpr int kCutMinutes = 30;  // the default cut
  static constexpr int kTimelineSeconds = 10;
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // One run from a fresh game: the same strategy and seed give the same run, bit for bit, in
  // any process. The device clock is fixed, so nothing depends on the real time. Throws
  // BalanceError when the bot got stuck.
  static BalanceRun PlayOne(BotStrategy strategy, std::uint64_t seed, int cutMinutes = kCutMinutes);

  // Seeds 1 … runs with every strategy of kBotStrategies, on `jobs` worker processes (forked
  // from this one, which must not have started a game or a thread yet). A progress line on
  // `progress`, redrawn in place. Returns the runs in order: seed by seed, strategy by
  // strategy. Throws BalanceError when a worker failed.
  static std::vector<BalanceRun> PlayAll(std::int64_t runs, int jobs, int cutMinutes, std::ostream& progress);

  // Job `index` of PlayAll's order.
  static BotStrategy StrategyOf(std::int64_t index);
  static std::uint64_t SeedOf(std::int64_t index);
};

}  // namespace zv
