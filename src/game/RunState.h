// A run as it stands between two frames, as one value: what a killed app needs to give the
// player the same field, score, held ball and preview at the next launch. Written to and
// read from its stored text here; taken from and put back into the scene by RunSaver.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Random.h"

namespace zv {

// What the game controller keeps of a run besides its balls: the score and what the next draws
// and celebrations depend on. The controller holds the live one; a saved run holds a copy. Its
// defaults are a fresh run's (but for `count`, which goes on across runs).
struct RunProgress {
  int numberBall = 2;   // the tier the preview shows
  int scorce = 0;       // the run's score
  int achieve = 0;      // 0, or 16 once two 16s merged this run: the draw is widened
  int count = 0;        // congratulation pacing, 0..6, kept across runs
  int bestAtStart = 0;  // the best score kept when the run began

  bool operator==(const RunProgress&) const = default;
};

struct RunState {
  // The text's format; a saved run of another version is not read.
  static constexpr int kVersion = 1;
  // Most balls a field can hold many times over; a longer list is not a saved run.
  static constexpr std::size_t kMaxBalls = 1000;
  // Positions (world units) and speeds (units/s, degrees/s) beyond these are no field's.
  static constexpr float kMaxPosition = 100;
  static constexpr float kMaxSpeed = 10000;
  // Longest wait of a pending placement or preview, seconds.
  static constexpr float kMaxDelay = 10;

  struct Ball {
    int tier = 2;
    float x = 0, y = 0;       // world units
    float angle = 0;          // degrees, counter-clockwise
    float vx = 0, vy = 0;     // units per second
    float spin = 0;           // degrees per second
    bool isAddForce = false;  // the first-contact kick has happened
    bool landed = false;      // the landing sound has played
    bool reward = false;      // a reward ball: not among the game controller's children
    bool operator==(const Ball&) const = default;
  };

  std::vector<Ball> balls;  // released balls, in creation order
  int held = 0;             // tier of the held ball; 0 between a release and the next placement
  float spawnBallIn = -1;   // seconds until the next held ball is placed; negative: none pending
  float previewIn = -1;     // seconds until the next preview is drawn; negative: none pending
  float dropperX = 0;       // world units
  RunProgress run;          // the game controller's own values, as they were
  Random::State random;     // the game's generator

  bool operator==(const RunState&) const = default;

  // The stored text (JSON): floats keep every bit.
  std::string ToText() const;
  // Reads a stored text; null, with the reason in `error`, for text of another version, a
  // tier that does not exist, a value out of range or text that is no saved run.
  static std::optional<RunState> FromText(std::string_view text, std::string& error);
};

}  // namespace zv
