/*
 * Poses the particles and the points label purely from the time since the object was shown. OnShow
 * restarts the clock and reads the reduced-motion setting once, so a change during the effect
 * waits for the next showing.
 */
#include "game/MergeFx.h"

#include <cmath>

#include "platform/present/SpriteRenderer.h"
#include "storage/PlayerSettings.h"

namespace zv {
namespace {
constexpr float kTurn = 6.2831853f;
// Fast at first, gently to rest.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void MergeFx::OnShow() {
  elapsed_ = 0;
  still_ = PlayerSettings::ReducedMotion();
  Pose();
}

void MergeFx::OnFrame() {
  elapsed_ += Time::deltaTime();
  Pose();
}

void MergeFx::Pose() {
  // The floor keeps a zero duration from dividing by zero.
  const float burst = Clamp01(elapsed_ / std::fmax(burstSeconds, 1e-3f));
  const float reach = ringFrom + (still_ ? 0 : ringReach * EaseOut(burst));
  for (std::size_t i = 0; i < particles.size(); ++i) {
    SpriteRenderer* p = particles[i].get();
    if (!p) continue;
    // Eight particles stand 45 degrees apart; an empty slot still keeps its place in the ring.
    const float a = kTurn * static_cast<float>(i) / static_cast<float>(particles.size());
    p->transform().SetLocalPosition({reach * std::cos(a), reach * std::sin(a), 0});
    // Halfway through, a moving particle has size 0.7 and alpha 0.75.
    const float size = still_ ? 1 : 1 - 0.6f * burst;
    p->transform().SetLocalScale({size, size, 1});
    p->alpha = 1 - burst * burst;  // bright most of the way, then gone
  }
  if (SpriteRenderer* p = points.get()) {
    const float t = Clamp01(elapsed_ / std::fmax(riseSeconds, 1e-3f));
    p->transform().SetLocalPosition({0, riseFrom + (still_ ? 0 : rise * EaseOut(t)), 0});
    // Fully shown for the first half, then fading.
    p->alpha = t < 0.5f ? 1 : 1 - (t - 0.5f) / 0.5f;
  }
}

}  // namespace zv
