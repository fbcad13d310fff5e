// The tier components Ball_2 … Ball_1024 — one class per tier, each the BallTier
// template with its tier's number — and the top tier Ball_2048, which differs in kind.
// Kept in one header: each tier class is a single line, and a new tier is a line here.
#pragma once
#include <tuple>

#include "game/BallTier.h"

namespace zv {

class Ball_2 : public BallTier<Ball_2, 2> {};
class Ball_4 : public BallTier<Ball_4, 4> {};
class Ball_8 : public BallTier<Ball_8, 8> {};
class Ball_16 : public BallTier<Ball_16, 16> {};
class Ball_32 : public BallTier<Ball_32, 32> {};
class Ball_64 : public BallTier<Ball_64, 64> {};
class Ball_128 : public BallTier<Ball_128, 128> {};
class Ball_256 : public BallTier<Ball_256, 256> {};
class Ball_512 : public BallTier<Ball_512, 512> {};
class Ball_1024 : public BallTier<Ball_1024, 1024> {};

class Ball_2048 : public TopTierBall {
 public:
  Ball_2048() : TopTierBall(TierAt(2048)) {}
};

// The tier classes in table order; BallTiers.cpp checks that the two stay in step.
using TierClasses = std::tuple<Ball_2, Ball_4, Ball_8, Ball_16, Ball_32, Ball_64, Ball_128, Ball_256,
                               Ball_512, Ball_1024, Ball_2048>;

// Adds the tier component of `tier` (Ball_2 … Ball_2048) to a ball template.
BallBase& AddTierComponent(SceneObject& ball, const Tier& tier);

}  // namespace zv
