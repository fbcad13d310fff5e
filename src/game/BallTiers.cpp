/*
 * Turns a tier known only at run time into its component class, and holds the top tier's contact
 * rule. The tier's table index selects a function from an array built at compile time out of the
 * class tuple, so the tuple must follow the table's order.
 */
#include "game/BallTiers.h"

#include <tuple>
#include <utility>

namespace zv {
namespace {
// The tier classes in table order; the static_assert below keeps the two in step.
using TierClasses = std::tuple<Ball_2, Ball_4, Ball_8, Ball_16, Ball_32, Ball_64, Ball_128, Ball_256,
                               Ball_512, Ball_1024, Ball_2048>;
static_assert(std::tuple_size_v<TierClasses> == kTiers.size());
static_assert(
    []<std::size_t... I>(std::index_sequence<I...>) {
      // Stops one row short because Ball_2048 is not a BallTier and has no kTier to compare.
      return ((std::tuple_element_t<I, TierClasses>::kTier.number == kTiers[I].number) && ...);
    }(std::make_index_sequence<kTiers.size() - 1>()),
    "Ball_N sits on the row of N");

template <class T>
BallBase& Add(SceneObject& ball) {
  return ball.AddComponent<T>();
}

template <std::size_t... I>
BallBase& AddByIndex(SceneObject& ball, std::size_t index, std::index_sequence<I...>) {
  static constexpr BallBase& (*kAdders[])(SceneObject&) = {&Add<std::tuple_element_t<I, TierClasses>>...};
  return kAdders[index](ball);
}
}  // namespace

BallBase& AddTierComponent(SceneObject& ball, const Tier& tier) {
  return AddByIndex(ball, IndexOf(tier), std::make_index_sequence<kTiers.size()>());
}

void Ball_2048::OnContact(const Contact& contact) {
  const SceneObject* other = contact.other.get();
  if (!other || other->tag() != tier().tag || isSpawn) return;
  PlayMix(tier().mergeSound);
  Tick();
  Engine::Current().Destroy(contact.other);
  Engine::Current().Destroy(&object());
  const Vec2 p = contact.points[0];
  SpawnEffect(effectMerge, {p.x, p.y, 0}, tier().effectSeconds);
  // Only this ball is marked; the other's flag stays as it was, so its own contact call can still
  // add its sound and effect.
  isSpawn = true;
}

void Ball_2048::OnDestroyed() { PlayMix(tier().destroySound); }

}  // namespace zv
