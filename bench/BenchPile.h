// The board the game and drawing benchmarks share: 60 balls of tiers 2, 4, 8 and 16 in turn,
// dropped in rows of ten across the field, a row every 36 frames, then left 6 s to come to
// rest (they do: every body sleeps), as a player's field looks between drops.
#pragma once

namespace zv::bench {

constexpr int kPileBalls = 60;
constexpr int kPileRow = 10;
constexpr int kPileRowFrames = 36;
constexpr int kPileSettleFrames = 360;

constexpr int PileTier(int i) { return 2 << (i % 4); }
// Where ball `i` of its row is dropped (world units).
constexpr float PileX(int i) { return -4.86f + static_cast<float>(i % kPileRow) * 1.08f; }
constexpr float kPileDropY = 2.0f;

}  // namespace zv::bench
