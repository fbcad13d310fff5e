#include "game/BallTier.h"

#include "game/GameController.h"
#include "platform/present/AudioSource.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {
void BallTierBase::AudioPlay() {
  if (!GameData::Sound()) return;
  if (AudioSource* a = audio.get()) a->Play();
}

void BallTierBase::StartFor(const TierRow& row) {
  if (row.existed && row.existed() == 0) row.setExisted(1);
}

void BallTierBase::ContactFor(const TierRow& row, const Contact& contact, BallTierBase* partner) {
  const SceneObject* other = contact.other.get();
  // A partner already taken by another merge in this step is refused too, so three
  // balls meeting at once make one product, not two.
  if (other && other->tag() == row.partnerTag && !isSpawn && partner && !partner->isSpawn)
    Merge(row, contact, *partner);
  if (!isSoundFall) {
    AudioPlay();
    isSoundFall = true;
  }
}

void BallTierBase::Merge(const TierRow& row, const Contact& contact, BallTierBase& partner) {
  GameController& game = GameController::Instance();
  PlayMix(row.mergeSound);
  (game.*row.check)();
  if (row.unlocksDraw) game.achieve = 16;
  if (row.milestone && row.milestone() == 0) {
    if (SceneObject* panel = game.panelNewUnlock.get()) panel->SetActive(true);
    for (ObjectRef GameController::*pic :
         {&GameController::effect128, &GameController::effect256, &GameController::effect512,
          &GameController::effect1024})
      if (SceneObject* o = (game.*pic).get()) o->SetActive(pic == row.milestonePicture);
    row.setMilestone(1);
  }
  if (row.congratulation) game.ShowCongration();
  partner.isSpawn = true;
  Engine::Current().Destroy(&partner.object());
  Engine::Current().Destroy(&object());
  const Vec2 p = contact.points[0];
  SpawnEffect(effectMerge, {p.x, p.y, 0});
  SpawnEntities({p.x, p.y, 0});
  isSpawn = true;
}

void BallTierBase::SpawnEntities(Vec3 at) { GameController::Instance().SpawnProduct(ballPrefab, at); }

void BallTierBase::TriggerFor(const TriggerHit& hit) {
  const SceneObject* other = hit.other.get();
  if (other && other->tag() == "Lose") GameController::Instance().LoseNotifi();
}

}  // namespace zv
