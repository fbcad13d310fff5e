// What every tier component has, 2 up to 2048: its row of the tier table, the appear
// animation, the merge effect, the landing-sound and merged marks, and the timed merge effect.
#pragma once
#include <cstdint>

#include "game/Tier.h"
#include "platform/engine/Engine.h"

namespace zv {

class Animator;

class BallBase : public Component {
 public:
  Ref<Animator> anim;     // appear animation; enabled by the merge that produces the ball
  ObjectRef effectMerge;  // merge effect template
  bool isSoundFall = false;
  bool isSpawn = false;  // took part in a merge: further merges refused

  // How long a merge's haptic tick lasts, milliseconds.
  static constexpr std::int64_t kTickMs = 12;

  // The ball's tier; fixed by its class.
  const Tier& tier() const { return *tier_; }
  // The tier of a ball (from its tier component), or null for any other object.
  static const Tier* TierOf(const SceneObject& object);

  // Copies the effect template `obj` at `at`, no rotation, destroyed `lifetime` s later.
  void SpawnEffect(const ObjectRef& obj, Vec3 at, float lifetime = 1.0f);

 protected:
  explicit BallBase(const Tier& tier) : tier_(&tier) {}
  // Plays merge clip `index` through the audio manager, when there is one.
  static void PlayMix(int index);
  // The merge's haptic tick, when the player keeps haptics on and the device can vibrate.
  static void Tick();

 private:
  const Tier* tier_;  // a row of kTiers, which outlives every component
};

}  // namespace zv
