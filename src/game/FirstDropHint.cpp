/*
 * OnStart switches the hint off unless Wanted finds no trace of earlier play. While it is on,
 * OnFrame first looks for a dropped ball, which stores the seen mark and ends the hint; otherwise
 * it poses the fingertip from FingerAt, a pure function of time.
 */
#include "game/FirstDropHint.h"

#include <cmath>

#include "game/BallController.h"
#include "game/GameController.h"
#include "game/Tier.h"
#include "platform/engine/SceneObject.h"
#include "platform/present/Motion.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/services/PlainPrefs.h"
#include "storage/GameData.h"

namespace zv {

bool FirstDropHint::Wanted() const {
  if (PlainPrefs::Of(engine()).GetInt(kSeenKey, 0) == 1) return false;
  if (GameData::BestScore() > 0) return false;
  // One nonzero milestone or existed value on any tier is enough to count as earlier play.
  for (const Tier& tier : kTiers)
    if ((tier.milestone && tier.milestone.get() != 0) || (tier.existed && tier.existed.get() != 0))
      return false;
  return true;
}

FirstDropHint::Pose FirstDropHint::FingerAt(float t, float cycle, bool reducedMotion) {
  if (reducedMotion) return {0, 1, 0.8f};
  // Drag from left to right over 60 % of the cycle, lift (grow and fade) over 15 %, then rest unseen.
  const float u = std::fmod(std::max(t, 0.0f), cycle) / cycle;
  constexpr float kDrag = 0.6f, kLift = 0.15f;
  if (u < kDrag) {
    const float s = u / kDrag;
    // The cosine eases both ends of the drag: x is -1 at s = 0, 0 at s = 0.5 and 1 at s = 1.
    return {-std::cos(s * 3.14159265f), 1, 0.8f};
  }
  if (u < kDrag + kLift) {
    const float s = (u - kDrag) / kLift;
    // Starts from the drag's last pose, so nothing jumps; halfway, scale is 1.2 and opacity 0.4.
    return {1, 1 + 0.4f * s, 0.8f * (1 - s)};
  }
  return {1, 1, 0};
}

bool FirstDropHint::DropSeen() {
  for (const ObjectRef& ref : GameController::Instance().object().children())
    if (const SceneObject* ball = ref.get())
      if (const auto* body = ball->GetComponent<BallController>(); body && body->isFall) return true;
  return false;
}

void FirstDropHint::OnStart() {
  if (!Wanted()) object().SetActive(false);
}

void FirstDropHint::OnFrame() {
  if (DropSeen()) {
    PlainPrefs& prefs = PlainPrefs::Of(engine());
    prefs.SetInt(kSeenKey, 1);
    prefs.Flush();
    object().SetActive(false);
    return;
  }
  SpriteRenderer* tip = finger.get();
  if (!tip) return;
  const Pose p = FingerAt(static_cast<float>(Time::time()), cycle, Motion::Reduced(engine()));
  Transform& t = tip->transform();
  // Only x follows the pose; the height set in the scene is kept.
  t.SetLocalPosition({p.x * sweep, t.localPosition().y, 0});
  t.SetLocalScale({p.scale, p.scale, 1});
  tip->alpha = p.alpha;
}

}  // namespace zv
