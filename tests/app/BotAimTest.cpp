// The aimer's choices on small still fields: it merges where a merge is safe, never where
// the product would reach the lose line, and makes a large ball against a wall rather than
// in the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "game/Tier.h"
#include "scenes/FieldLayout.h"

namespace zv::testing {
namespace {

// A ball of `tier` lying at `x` on the empty floor.
BotBall OnFloor(int tier, float x) {
  const float r = FindTier(tier)->radius;
  return {x, -field::kCameraSize + r, r, tier, false};
}

struct AimCase {
  std::string name;
  std::vector<BotBall> balls;
  int tier;
  float from;
  float want;       // where the drop should go, dropper x
  float tolerance;  // how far from it still counts
  bool avoid;       // true: the drop must land farther than tolerance from `want`
};

TEST(BotAim, ChoosesTheSafeAndRoomyDrop) {
  const float r32 = FindTier(32)->radius;
  const std::vector<AimCase> cases = {
      // A twin on the floor: drop straight onto it.
      {"merges a twin on the floor", {OnFloor(32, 3)}, 32, 0, 3, r32, false},
      // The same twin so high that the 64 they make would reach the lose line: the run would
      // end, so the drop goes elsewhere (it must not even touch the twin).
      {"keeps a product out of the lose line",
       {{3, field::kLoseLineY - 1.0f, r32, 32, false}},
       32,
       3,
       3,
       2 * r32,
       true},
      // Two twins of a 64, one near the middle, one near a wall, the dropper over the middle
      // one: the 128 goes against the wall (the drop lands on the wall's twin from above).
      {"makes a large ball against a wall",
       {OnFloor(64, 0.5f), OnFloor(64, -4.2f)},
       64,
       0.5f,
       -4.2f,
       FindTier(64)->radius,
       false},
  };
  for (const AimCase& c : cases) {
    const float x = Bot::AimX(c.balls, c.tier, FindTier(c.tier)->radius, c.from);
    if (c.avoid)
      EXPECT_GT(std::fabs(x - c.want), c.tolerance) << c.name << ": dropped at " << x;
    else
      EXPECT_LE(std::fabs(x - c.want), c.tolerance) << c.name << ": dropped at " << x;
  }
}

}  // namespace
}  // namespace zv::testing
