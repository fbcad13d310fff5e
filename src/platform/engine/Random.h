// The game's one seeded random generator (PCG32), with the engine's ranges:
// integers with an exclusive upper end, floats with an inclusive one.
#pragma once
#include <cstdint>

namespace zv {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends reachable.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  std::uint32_t NextU32();

  // The generator's whole state, to carry a sequence of draws across a relaunch.
  struct State {
    std::uint64_t state = 0;
    std::uint64_t inc = 1;  // always odd
    bool operator==(const State&) const = default;
  };
  State state() const { return {state_, inc_}; }
  // Continues from `s`; an even increment (no state this generator can have) is made odd.
  void Restore(State s) {
    state_ = s.state;
    inc_ = s.inc | 1u;
  }

  // The current engine's generator; valid while an engine exists.
  static Random& Game();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace zv
