// The merge rule shared by the tiers 2 … 1024: two balls of one tier that touch
// vanish and one ball of the next tier appears at the contact point. Each tier class
// (Ball_2 … Ball_1024, BallTiers.h) is this template with its tier's number; what the
// rule does for that tier is read from the tier's row of kTiers (game/Tier.h). The top
// tier's rule (TopTierBall) differs in kind.
#pragma once
#include "game/BallBase.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Contact.h"

namespace zv {

class AudioSource;

// Merge-rule plumbing that does not depend on the tier, written once.
class BallTierBase : public BallBase {
 public:
  ObjectRef ballPrefab;    // template of the next tier
  Ref<AudioSource> audio;  // landing sound
  // (anim, effectMerge, isSoundFall and isSpawn come from BallBase; a 2 has no anim.)

  // Plays the landing sound when the sound switch is on.
  void AudioPlay();
  // Creates the merge product at `at` (a child of the game controller, listed, animated).
  void SpawnEntities(Vec3 at);

 protected:
  using BallBase::BallBase;
  void StartRule();
  // Runs the rule for one contact; `partner` is the other ball's component of this
  // tier's class, or null.
  void ContactRule(const Contact& contact, BallTierBase* partner);
  void TriggerRule(const TriggerHit& hit);

 private:
  void Merge(const Contact& contact, BallTierBase& partner);
};

// The top tier's rule: two such balls that meet both vanish, with a sound and an effect each,
// and add nothing; one in the lose trigger ends nothing; destroying one always sounds.
class TopTierBall : public BallBase {
 public:
  void OnContact(const Contact& contact) override;
  void OnDestroyed() override;

 protected:
  explicit TopTierBall(const Tier& tier) : BallBase(tier) {}
};

template <class Self, int Number>
class BallTier : public BallTierBase {
 public:
  static constexpr const Tier& kTier = TierAt(Number);
  static_assert(!IsTopTier(kTier), "the top tier has its own class");

  BallTier() : BallTierBase(kTier) {}
  void OnStart() override { StartRule(); }
  void OnContact(const Contact& contact) override {
    const SceneObject* other = contact.other.get();
    ContactRule(contact, other ? other->GetComponent<Self>() : nullptr);
  }
  void OnTriggerEnter(const TriggerHit& hit) override { TriggerRule(hit); }
};

}  // namespace zv
