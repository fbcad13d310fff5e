/*
 * Steps a 64-bit state and scrambles its previous value into 32 bits. Both Range overloads draw
 * from this one sequence, so results depend on the seed and call order.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace zv {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL + seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined when rot is 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps the draw unbiased for spans that do not divide 2^32.
  const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
  // For span 6 the limit is 4: draws 0 to 3 are repeated, so one call may consume several.
  std::uint32_t r;
  do r = NextU32();
  while (r < limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Range(float min, float max) {
  // 24 bits fit a float exactly; dividing by the largest such value makes 1 reachable.
  const float unit = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
  return min + (max - min) * unit;
}

Random& Random::Game() { return Engine::Current().random(); }

}  // namespace zv
