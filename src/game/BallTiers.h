// The tier components Ball_2 … Ball_1024 — one class per tier, all carried by the
// BallTier template with their rows of the tier table — and the top tier Ball_2048,
// which differs in kind. Kept in one header: each tier class is a single line.
#pragma once
#include "game/BallTier.h"

namespace zv {

namespace tiers {
extern const TierRow k2, k4, k8, k16, k32, k64, k128, k256, k512, k1024;
}

class Ball_2 : public BallTier<Ball_2, tiers::k2> {};
class Ball_4 : public BallTier<Ball_4, tiers::k4> {};
class Ball_8 : public BallTier<Ball_8, tiers::k8> {};
class Ball_16 : public BallTier<Ball_16, tiers::k16> {};
class Ball_32 : public BallTier<Ball_32, tiers::k32> {};
class Ball_64 : public BallTier<Ball_64, tiers::k64> {};
class Ball_128 : public BallTier<Ball_128, tiers::k128> {};
class Ball_256 : public BallTier<Ball_256, tiers::k256> {};
class Ball_512 : public BallTier<Ball_512, tiers::k512> {};
class Ball_1024 : public BallTier<Ball_1024, tiers::k1024> {};

// Two 2048s that meet both vanish, with a sound and an effect each, and add nothing.
// A 2048 in the lose trigger ends nothing; destroying one always sounds.
class Ball_2048 : public BallBase {
 public:
  void OnContact(const Contact& contact) override;
  void OnDestroyed() override;
};

}  // namespace zv
