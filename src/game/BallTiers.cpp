/*
 * Maps a run-time tier to its class: the row's index picks an adder from a table built out of
 * TierClasses, so tuple and kTiers must keep one order, which the assertions check at build time.
 */
#include "game/BallTiers.h"

#include <utility>

namespace zv {
namespace {
static_assert(std::tuple_size_v<TierClasses> == kTiers.size());
// Stops before the last row, since Ball_2048 has no kTier.
static_assert(
    []<std::size_t... I>(std::index_sequence<I...>) {
      return ((std::tuple_element_t<I, TierClasses>::kTier.number == kTiers[I].number) && ...);
    }(std::make_index_sequence<kTiers.size() - 1>()),
    "Ball_N sits on the row of N");

template <class T>
BallBase& Add(SceneObject& ball) {
  return ball.AddComponent<T>();
}

template <std::size_t... I>
BallBase& AddByIndex(SceneObject& ball, std::size_t index, std::index_sequence<I...>) {
  // One adder per class in tuple order: index 2 adds Ball_8.
  static constexpr BallBase& (*kAdders[])(SceneObject&) = {&Add<std::tuple_element_t<I, TierClasses>>...};
  return kAdders[index](ball);
}
}  // namespace

BallBase& AddTierComponent(SceneObject& ball, const Tier& tier) {
  return AddByIndex(ball, IndexOf(tier), std::make_index_sequence<kTiers.size()>());
}

}  // namespace zv
