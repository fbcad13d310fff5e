#include "game/BallTiers.h"

#include "game/GameController.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {
namespace tiers {
using G = GameController;
using E = ObjectRef GameController::*;
// tier, partner tag, merge sound, check, unlocks draw, milestone flag (get, set, picture),
// congratulation, existed flag (get, set)
const TierRow k2{2, "Ball2", 0, &G::Check_2, false, nullptr, nullptr, E{}, false, nullptr, nullptr};
const TierRow k4{4, "Ball4", 1, &G::Check_4, false, nullptr, nullptr, E{}, false, nullptr, nullptr};
const TierRow k8{8, "Ball8", 2, &G::Check_8, false, nullptr, nullptr, E{}, false, nullptr, nullptr};
const TierRow k16{16, "Ball16", 3, &G::Check_16, true, nullptr, nullptr, E{}, false, nullptr, nullptr};
const TierRow k32{32, "Ball32", 4, &G::Check_32, false, nullptr, nullptr, E{}, true, nullptr, nullptr};
const TierRow k64{64,        "Ball64",         5, &G::Check_64, false, &GameData::Le128, &GameData::SetLe128,
                  &G::effect128, true,         &GameData::N64,  &GameData::SetN64};
const TierRow k128{128,       "Ball128",        6, &G::Check_128, false, &GameData::Le256, &GameData::SetLe256,
                   &G::effect256, true,          &GameData::N128,  &GameData::SetN128};
const TierRow k256{256,       "Ball256",        7, &G::Check_256, false, &GameData::Le512, &GameData::SetLe512,
                   &G::effect512, true,          &GameData::N256,  &GameData::SetN256};
const TierRow k512{512,        "Ball512",         8, &G::Check_512, false, &GameData::Le1024, &GameData::SetLe1024,
                   &G::effect1024, true,           &GameData::N512,  &GameData::SetN512};
const TierRow k1024{1024, "Ball1024", 9, &G::Check_1024, false, nullptr, nullptr, E{}, true, nullptr, nullptr};
}  // namespace tiers

void Ball_2048::OnContact(const Contact& contact) {
  const SceneObject* other = contact.other.get();
  if (!other || other->tag() != "Ball2048" || isSpawn) return;
  PlayMix(9);
  Engine::Current().Destroy(contact.other);
  Engine::Current().Destroy(&object());
  const Vec2 p = contact.points[0];
  SpawnEffect(effectMerge, {p.x, p.y, 0}, 2.0f);
  isSpawn = true;
}

void Ball_2048::OnDestroyed() { PlayMix(5); }

}  // namespace zv
