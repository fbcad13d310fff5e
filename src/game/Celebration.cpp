/*
 * Each Celebrate copies the spark template and hands the copies to its own Burst routine, which
 * moves and fades them frame by frame and then destroys them. Bursts can overlap because each
 * keeps its own list, while live_ gathers the handles of them all for sparksFlying to count. The
 * banner is shared instead: one object with one pending HideBanner call.
 */
#include "game/Celebration.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/present/Animator.h"
#include "platform/present/SpriteRenderer.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {

Vec3 Celebration::SparkAt(Vec3 at, int i, int count, float reach, float u) {
  constexpr float kTwoPi = 6.2831853f;
  const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(count > 0 ? count : 1);
  // Ease-out: halfway through the flight (u = 0.5) a spark has covered 1 - 0.25 = 0.75 of its way.
  const float eased = 1 - (1 - u) * (1 - u);
  const float r = reach * eased * (i % 2 == 0 ? 1.0f : 0.7f);  // two rings read as a burst, not a circle
  return {at.x + r * std::cos(angle), at.y + r * std::sin(angle), at.z};
}

void Celebration::Celebrate(Vec3 at) {
  Engine& e = engine();
  if (const SceneObject* fx = flash.get()) e.Destroy(&e.Instantiate(*fx, at), burstSeconds);
  if (const SceneObject* tmpl = spark.get()) {
    std::vector<ObjectRef> flying;
    for (int i = 0; i < sparks; ++i) {
      SceneObject& s = e.Instantiate(*tmpl, at);
      if (auto* sprite = s.GetComponent<SpriteRenderer>(); sprite && i % 2 == 1) sprite->color = altColor;
      flying.push_back(s.ref());
    }
    // Must come before the next step, which moves `flying` away.
    live_.insert(live_.end(), flying.begin(), flying.end());
    StartRoutine(Burst(at, std::move(flying)));
  }
  if (SceneObject* b = banner.get()) {
    b->SetActive(true);
    if (Animator* pop = bannerPop.get()) pop->Play(pop->defaultState);
    // Without this, the hide still pending from an earlier celebration would cut the new banner
    // short.
    CancelInvoke(&Celebration::HideBanner);
    Invoke(&Celebration::HideBanner, bannerSeconds);
  }
  if (GameData::Sound())
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(fanfare);
}

// `flying` is taken by value so that the list lives in the routine across its waits.
Routine Celebration::Burst(Vec3 at, std::vector<ObjectRef> flying) {
  float elapsed = 0;
  while (elapsed < burstSeconds) {
    elapsed += Time::deltaTime();
    // Clamped so that the last step lands on full reach and zero opacity, however long the frame
    // was.
    const float u = elapsed < burstSeconds ? elapsed / burstSeconds : 1.0f;
    for (std::size_t i = 0; i < flying.size(); ++i)
      if (SceneObject* s = flying[i].get()) {
        s->transform().SetPosition(
            SparkAt(at, static_cast<int>(i), static_cast<int>(flying.size()), sparkReach, u));
        if (auto* sprite = s->GetComponent<SpriteRenderer>()) sprite->alpha = 1 - u * u;
      }
    co_await NextFrame();
  }
  for (const ObjectRef& s : flying) engine().Destroy(s);
  // Drops this burst's handles and dead ones; the live sparks of other bursts stay counted.
  std::erase_if(live_, [&flying](const ObjectRef& s) {
    return !s || std::find(flying.begin(), flying.end(), s) != flying.end();
  });
}

void Celebration::HideBanner() {
  if (SceneObject* b = banner.get()) b->SetActive(false);
}

bool Celebration::bannerShown() const {
  const SceneObject* b = banner.get();
  return b && b->activeSelf();
}

std::size_t Celebration::sparksFlying() const {
  std::size_t n = 0;
  for (const ObjectRef& s : live_)
    if (s) ++n;
  return n;
}

}  // namespace zv
