// The balls on the field, as the per-frame checks walk them: the game controller's active
// children that have a tier (dropped balls and merge products; the held ball hangs under the
// dropper and is none of them). Main thread; no allocation.
#pragma once
#include "game/BallBase.h"
#include "game/GameController.h"
#include "game/Tier.h"

namespace zv {

// Calls `visit(ball, tier)` for each ball on the field, in the controller's child order, until
// one call returns true; whether one did.
template <class Visit>
bool AnyFieldBall(Visit&& visit) {
  for (const ObjectRef& ref : GameController::Instance().object().children()) {
    const SceneObject* ball = ref.get();
    if (!ball || !ball->activeInHierarchy()) continue;
    if (const Tier* tier = BallBase::TierOf(*ball); tier && visit(*ball, *tier)) return true;
  }
  return false;
}

}  // namespace zv
