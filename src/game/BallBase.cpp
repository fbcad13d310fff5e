/*
 * Helpers the merge rules share; a missing effect template, audio manager or vibrator only means
 * no effect, sound or tick, and the merge goes on.
 */
#include "game/BallBase.h"

#include "storage/AudioManager.h"
#include "storage/PlayerSettings.h"
#include "storage/Vibrator.h"

namespace zv {

const Tier* BallBase::TierOf(const SceneObject& object) {
  // Looking up the base class finds whichever tier class the ball carries.
  const auto* ball = object.GetComponent<BallBase>();
  return ball ? &ball->tier() : nullptr;
}

void BallBase::SpawnEffect(const ObjectRef& obj, Vec3 at, float lifetime) {
  const SceneObject* tmpl = obj.get();
  if (!tmpl) return;
  SceneObject& fx = engine().Instantiate(*tmpl, at);
  engine().Destroy(&fx, lifetime);
}

void BallBase::PlayMix(int index) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->MixClip(index));
}

}  // namespace zv

namespace zv {

void BallBase::Tick() {
  if (PlayerSettings::Haptics() && Vibrator::HasVibrator()) Vibrator::Vibrate(kTickMs);
}

}  // namespace zv
