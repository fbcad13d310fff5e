/*
 * Each frame OnFrame finds the held ball's picture, tests its circle against the field balls and
 * sets its opacity. It remembers the picture in faded_ so that a ball that has left the dropper
 * can be made solid again.
 */
#include "game/HeldBallFade.h"

#include "game/BallBase.h"
#include "game/FieldBalls.h"
#include "game/PlayerController.h"
#include "game/Tier.h"
#include "platform/engine/SceneObject.h"
#include "platform/present/SpriteRenderer.h"

namespace zv {

bool HeldBallFade::OverlapsField(Vec2 centre, float radius) {
  return AnyFieldBall([&](const SceneObject& ball, const Tier& tier) {
    const float reach = radius + tier.radius;
    return (ball.transform().position().xy() - centre).SqrMagnitude() < reach * reach;
  });
}

void HeldBallFade::OnFrame() {
  const PlayerController* dropper = player.get();
  SceneObject* held = dropper ? dropper->ballSpawn.get() : nullptr;
  SpriteRenderer* picture = held ? held->GetComponentInChildren<SpriteRenderer>() : nullptr;
  // Runs before the early return below, so a released ball turns solid even when no new one is
  // held.
  if (SpriteRenderer* was = faded_.get(); was && was != picture) was->alpha = 1;
  faded_ = picture;
  if (!picture) return;
  const Tier* tier = BallBase::TierOf(*held);
  const bool over = tier && OverlapsField(held->transform().position().xy(), tier->radius);
  picture->alpha = over ? overlapAlpha : 1;
}

}  // namespace zv
