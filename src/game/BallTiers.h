// The tier components Ball_2 … Ball_1024 — one class per tier, each the BallTier
// template with its tier's number — and the top tier Ball_2048, which differs in kind.
// Kept in one header: each tier class is a single line.
#pragma once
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

// Two 2048s that meet both vanish, with a sound and an effect each, and add nothing.
// A 2048 in the lose trigger ends nothing; destroying one always sounds.
class Ball_2048 : public BallBase {
 public:
  Ball_2048() : BallBase(TierAt(2048)) {}
  void OnContact(const Contact& contact) override;
  void OnDestroyed() override;
};

// Adds the tier component of `tier` (Ball_2 … Ball_2048) to a ball template.
BallBase& AddTierComponent(SceneObject& ball, const Tier& tier);

}  // namespace zv
