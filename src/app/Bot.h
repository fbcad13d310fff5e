// The bot: plays the game by itself through the same finger, buttons and ad controls a
// player has, for the headless demo, the determinism test and the soak. It reads the
// run straight from the game objects; it never changes them except through input.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace zv {

class DriverHost;
class Engine;
class GameController;
class SceneObject;

// Where and when the bot drops. Greedy, Random and Centre wait for the field to settle
// after each drop, then drop at once: over the greedy aimer's spot (AimX), at a uniformly
// random x in the dropper's range, or at the centre. Careless and Skilled play at a person's
// pace instead: each drops a reaction time after its ball appears (kReactionSeconds, drawn
// uniformly), whatever the field is doing; Careless at a random x, Skilled at the aimer's
// spot with a hand's error (kAimNoise).
enum class BotStrategy { Greedy, Random, Centre, Careless, Skilled };
// Every strategy, in the order reports list them.
inline constexpr std::array<BotStrategy, 5> kBotStrategies{BotStrategy::Random, BotStrategy::Centre,
                                                           BotStrategy::Greedy, BotStrategy::Careless,
                                                           BotStrategy::Skilled};
// "greedy", "random", "centre", "careless", "skilled".
constexpr const char* StrategyName(BotStrategy strategy) {
  switch (strategy) {
    case BotStrategy::Random: return "random";
    case BotStrategy::Centre: return "centre";
    case BotStrategy::Careless: return "careless";
    case BotStrategy::Skilled: return "skilled";
    case BotStrategy::Greedy: break;
  }
  return "greedy";
}
constexpr std::optional<BotStrategy> ParseStrategy(std::string_view name) {
  for (BotStrategy s : kBotStrategies)
    if (name == StrategyName(s)) return s;
  return std::nullopt;
}
// The paced strategies' reaction time, seconds from a ball's appearance to its release, and
// the standard deviation of the skilled player's aim, world units.
inline constexpr float kReactionSeconds[2] = {0.3f, 1.5f};
inline constexpr float kAimNoise = 0.3f;

struct BotOptions {
  BotStrategy strategy = BotStrategy::Greedy;
  // Seed of the bot's own generator (random spots, reaction times, aiming errors); the
  // game's generator is left alone.
  std::uint64_t seed = 1;
  // A run still going after this many frames of play is cut there and the session stops;
  // 0: no limit.
  std::int64_t runFrames = 0;
  // Frames of play between two score samples of a run's timeline; 0: no timeline.
  int timelineEvery = 0;
  // Stop after this many finished runs; 0: no limit. With neither limit set, one run.
  std::int64_t runs = 0;
  // Stop after this many frames of the whole session (loading included); 0: no limit.
  std::int64_t frames = 0;
  // Free continues (ads off) taken per run before a loss replays: without a cap a run with
  // ads off would never end.
  int continuesPerRun = 2;
  // After a drop, frames to wait at most for the field to come to rest before aiming again
  // (the greedy aimer waits for a stiller field, 150 frames at most).
  int settleFrames = 45;
  // Soak checks: every frame every released ball stays between the walls and above the
  // floor, and resident memory is sampled for the flatness check.
  bool soak = false;
  // Frames between two resident-memory samples.
  int rssEvery = 1000;
};

// What the bot sees of one released ball.
struct BotBall {
  float x = 0, y = 0, radius = 0;
  int tier = 0;
  bool falling = false;  // still dropping faster than a ball at rest
};

struct BotRun {
  int number = 0;  // 1-based
  int score = 0;
  int highestTier = 0;
  int merges = 0;
  int drops = 0;
  int continues = 0;
  bool finished = false;  // ended by a replay, not by the frame limit
  bool cut = false;       // stopped at BotOptions::runFrames
  // Frames from the run's start to its loss (the lose panel opening), or to where it stopped.
  std::int64_t playFrames = 0;
  std::vector<int> timeline;  // the score every BotOptions::timelineEvery frames of play
};

struct BotSummary {
  std::vector<BotRun> runs;  // finished ones, then the unfinished one if any
  std::int64_t frames = 0;
  std::int64_t drops = 0;
  double wallSeconds = 0;
  std::uint64_t hash = 0;  // WorldHash at the end
  // Soak figures (zero without soak).
  std::int64_t escapes = 0;
  float worstOvershoot = 0;  // world units past a wall or the floor, the deepest seen
  double rssFirstTenthMb = 0, rssLastTenthMb = 0, peakRssMb = 0;
  bool memoryFlat = true;
  bool stalled = false;  // stopped early: no drop for ten minutes of game time

  int bestScore() const;
  double meanScore() const;
  int highestTier() const;
  double framesPerSecond() const { return wallSeconds > 0 ? static_cast<double>(frames) / wallSeconds : 0; }
  // Soak verdict: no escape, flat memory, and play that never got stuck.
  bool soakPassed() const { return escapes == 0 && memoryFlat && !stalled; }
};

class Bot {
 public:
  // `host` must outlive the bot; progress lines go to `out`.
  Bot(DriverHost& host, BotOptions options, std::ostream& out);

  // Plays until the limits; prints one line per run as it ends, nothing else. Main thread.
  BotSummary Play();
  // The summary as printed after the run lines.
  static void Print(const BotSummary& summary, bool soak, std::ostream& out);

  // Where to drop a ball of `tier` and `radius`: over a ball of the same tier that a drop
  // would touch first, when one is (most of all one whose product touches a ball of the next
  // tier, and so on, a chain that makes a large ball against a wall most of all); else over the
  // lowest landing point that covers no smaller ball, next to a ball of its tier if it can;
  // never so that a ball or a merge's product reaches up to the lose line if it can help it.
  // With `next`, the previewed tier (0: none), each drop also counts the best drop of the
  // next ball after it at half. Ties go to the point nearest `from`. Returns a dropper x
  // within the dropper's range.
  static float AimX(const std::vector<BotBall>& balls, int tier, float radius, float from, int next = 0);
  // Height at which a ball of `radius` dropped at `x` first touches the pile or the floor,
  // and the index of the ball it touches (-1: the floor).
  static float LandingY(const std::vector<BotBall>& balls, float x, float radius, int* touched = nullptr);
  // The field as a player who does not wait for it to settle pictures it: each falling ball
  // where it will land, straight below, on the balls at rest (lowest first), or merged with
  // the twin it lands on.
  static std::vector<BotBall> Anticipated(std::vector<BotBall> balls);

  // FNV-1a over every body's position and rotation (by creation order), the score and the
  // frame count: equal for equal games, bit for bit.
  static std::uint64_t WorldHash(Engine& engine);

 private:
  enum class Phase { Wait, Aim };

  bool Done();
  void Frame();
  void Step();
  GameController* Game();
  float TargetX(const GameController& game, const SceneObject& held);
  bool HandleAd();
  bool HandlePanels(GameController& game);
  void ReplayDirectly(GameController& game, SceneObject& panel);
  void FinishRun(int score);
  void Observe(GameController& game);
  void CheckEscapes(const GameController& game);
  void SampleMemory();
  void PlayTurn(GameController& game);
  bool ReadyToAim(const GameController& game, const SceneObject* held);
  bool ReadyToRelease() const;
  bool Paced() const;
  double Unit();
  float Gaussian();
  bool FieldAtRest(const GameController& game) const;
  std::vector<BotBall> Field(const GameController& game) const;
  void Press(SceneObject& button);
  void Finger(int phase, float worldX);
  void CollectPanels(const GameController& game);

  Engine& engine() const;

  DriverHost& host_;
  BotOptions options_;
  std::ostream& out_;

  BotSummary summary_;
  BotRun run_;
  Phase phase_ = Phase::Wait;
  float targetX_ = 0;
  float fingerY_ = 0;
  int aimFrames_ = 0;
  std::uint64_t random_ = 0;  // the bot's own generator state
  // The paced strategies' clock: the held ball it runs for, frames of play since that ball
  // appeared, and the frames this one waits before its release.
  ObjectRef reactingTo_;
  int reactFrames_ = 0;
  int reactionFrames_ = 0;
  bool lost_ = false;         // the lose panel has opened in this run
  int sinceDrop_ = 0;         // frames since the last release
  std::size_t seen_ = 0;      // entries of listObject already looked at
  Ref<GameController> game_;  // of the loaded "MainGame", found once per load
  std::vector<ObjectRef> panels_;
  ObjectRef openPanel_;
  int panelFrames_ = 0;             // frames the open panel has been open
  int startFrames_ = 0;             // frames spent outside "MainGame"
  std::vector<double> rss_;         // MB, every rssEvery frames
  std::vector<ObjectRef> escaped_;  // balls found outside the field
};

}  // namespace zv
