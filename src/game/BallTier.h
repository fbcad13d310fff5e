// The merge rule shared by the tiers 2 … 1024: two balls of one tier that touch
// vanish and one ball of the next tier appears at the contact point. Each tier class
// (Ball_2 … Ball_1024, BallTiers.h) is this template with its row of the tier table.
#pragma once
#include "game/BallBase.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Contact.h"

namespace zv {

class GameController;
class AudioSource;

// One row of the tier table.
struct TierRow {
  int tier;
  const char* partnerTag;
  int mergeSound;                   // index into the merge clips
  void (GameController::*check)();  // adds the merge's points
  bool unlocksDraw;                 // the 16 merge widens the dropper's draw
  // Milestone of the product (the first 128, 256, 512, 1024 on this device): its stored
  // flag and its picture in the new-unlock panel; null getter when the row has none.
  int (*milestone)();
  void (*setMilestone)(int);
  ObjectRef GameController::*milestonePicture;
  bool congratulation;  // counts towards the congratulation panel
  // "A ball of this tier has existed" flag, set when such a ball starts; null when none.
  int (*existed)();
  void (*setExisted)(int);
};

// Merge-rule plumbing that does not depend on the tier, written once.
class BallTierBase : public BallBase {
 public:
  ObjectRef ballPrefab;     // template of the next tier
  Ref<AudioSource> audio;   // landing sound
  // (anim, effectMerge, isSoundFall and isSpawn come from BallBase; a 2 has no anim.)

  // Plays the landing sound when the sound switch is on.
  void AudioPlay();
  // Creates the merge product at `at` (a child of the game controller, listed, animated).
  void SpawnEntities(Vec3 at);

 protected:
  void StartFor(const TierRow& row);
  // Runs the rule for one contact; `partner` is the other ball's component of this
  // tier's class, or null.
  void ContactFor(const TierRow& row, const Contact& contact, BallTierBase* partner);
  void TriggerFor(const TriggerHit& hit);

 private:
  void Merge(const TierRow& row, const Contact& contact, BallTierBase& partner);
};

template <class Self, const TierRow& Row>
class BallTier : public BallTierBase {
 public:
  static constexpr int kTier = Row.tier;
  static const TierRow& row() { return Row; }
  void OnStart() override { StartFor(Row); }
  void OnContact(const Contact& contact) override {
    const SceneObject* other = contact.other.get();
    ContactFor(Row, contact, other ? other->GetComponent<Self>() : nullptr);
  }
  void OnTriggerEnter(const TriggerHit& hit) override { TriggerFor(hit); }
};

}  // namespace zv
