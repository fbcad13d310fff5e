#include "game/BallTier.h"

#include "game/Celebration.h"
#include "game/GameController.h"
#include "platform/present/AudioSource.h"
#include "storage/GameData.h"

namespace zv {
void BallTierBase::AudioPlay() {
  if (!GameData::Sound()) return;
  if (AudioSource* a = audio.get()) a->Play();
}

void BallTierBase::StartRule() {
  if (const StoredFlag& existed = tier().existed; existed && existed.get() == 0) existed.set(1);
}

void BallTierBase::ContactRule(const Contact& contact, BallTierBase* partner) {
  const SceneObject* other = contact.other.get();
  // A partner already taken by another merge in this step is refused too, so three
  // balls meeting at once make one product, not two.
  if (other && other->tag() == tier().tag && !isSpawn && partner && !partner->isSpawn)
    Merge(contact, *partner);
  if (!isSoundFall) {
    AudioPlay();
    isSoundFall = true;
  }
}

void BallTierBase::Merge(const Contact& contact, BallTierBase& partner) {
  const Tier& row = tier();
  GameController& game = GameController::Instance();
  PlayMix(row.mergeSound);
  Tick();
  game.Check(row);
  if (row.Has(kUnlocksDraw)) game.run.achieve = kUnlockAchieve;
  // Behind the result list the board still settles, but a run that has ended earns nothing
  // more: no milestone panel over the results, no step towards the next congratulation.
  if (!game.runOver) {
    if (row.milestone && row.milestone.get() == 0) {
      game.ShowNewUnlock(row);
      row.milestone.set(1);
    }
    if (row.Has(kCongratulates)) game.ShowCongration();
  }
  partner.isSpawn = true;
  engine().Destroy(&partner.object());
  engine().Destroy(&object());
  const Vec2 p = contact.points[0];
  SpawnEffect(effectMerge, {p.x, p.y, 0}, row.effectSeconds);
  SpawnEntities({p.x, p.y, 0});
  if (row.Has(kCelebrates))
    if (Celebration* party = engine().FindFirst<Celebration>()) party->Celebrate({p.x, p.y, 0});
  isSpawn = true;
}

void BallTierBase::SpawnEntities(Vec3 at) { GameController::Instance().SpawnProduct(ballPrefab, at); }

void BallTierBase::TriggerRule(const TriggerHit& hit) {
  const SceneObject* other = hit.other.get();
  if (other && other->tag() == "Lose" && tier().Has(kEndsRun))
    GameController::Instance().LoseNotifi(&object());
}

void TopTierBall::OnContact(const Contact& contact) {
  const SceneObject* other = contact.other.get();
  if (!other || other->tag() != tier().tag || isSpawn) return;
  PlayMix(tier().mergeSound);
  Tick();
  engine().Destroy(contact.other);
  engine().Destroy(&object());
  const Vec2 p = contact.points[0];
  SpawnEffect(effectMerge, {p.x, p.y, 0}, tier().effectSeconds);
  isSpawn = true;
}

void TopTierBall::OnDestroyed() { PlayMix(tier().destroySound); }

}  // namespace zv
