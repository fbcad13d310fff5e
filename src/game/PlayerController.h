// The dropper: follows the finger sideways at the top of the field, carries the held
// ball, releases it on lift, then places the next one and redraws the preview.
#pragma once
#include <vector>

#include "game/Tier.h"
#include "platform/engine/Engine.h"
#include "platform/present/InterfaceSystem.h"

namespace zv {

class PlayerController : public Component {
 public:
  // ---- scene values and state, in the order the design lists them ----
  float speed = 6;           // world units per second
  Vec2 targetPos{};          // x of the finger, y of the dropper
  PerTier<ObjectRef> balls;  // held-ball templates, one per droppable tier
  ObjectRef& ball_2() { return balls[TierAt(2)]; }
  ObjectRef& ball_4() { return balls[TierAt(4)]; }
  ObjectRef& ball_8() { return balls[TierAt(8)]; }
  ObjectRef& ball_16() { return balls[TierAt(16)]; }
  ObjectRef& ball_32() { return balls[TierAt(32)]; }
  ObjectRef posSpawn;   // where held balls appear; a child of the dropper
  ObjectRef ballSpawn;  // the held ball, or empty between a release and the next placement
  ObjectRef effectSpawn;
  bool isAbTest = false;  // test variant: all five tiers drawn from the start

  // Half-width of the range the dropper may travel, world units.
  static constexpr float kClampX = 4.7f;

  void OnStart() override;
  void OnFrame() override;

  void InitGame();
  bool IsPointerOverUIObject() const;
  void SpawnEntities(const ObjectRef& ball, Vec3 at);
  void FallBall();
  void SpawnBall();
  void SpawnBallUI();
  void Spawn2() { Swap(2); }
  void Spawn4() { Swap(4); }
  void Spawn8() { Swap(8); }
  void Spawn16() { Swap(16); }
  void Spawn32() { Swap(32); }
  void SpawnEffect(const ObjectRef& obj, Vec3 at);
  // Swaps the held ball for a ball of the droppable tier numbered `tier` (Spawn2 … Spawn32);
  // the preview stays as it is. Any other number changes nothing.
  void Swap(int tier);

  // Places a held ball of a droppable tier at the dropper (a restored run's).
  void PlaceHeld(int tier) { SpawnEntities(TemplateFor(tier), SpawnPoint()); }
  // The held-ball template of a droppable tier, or empty.
  ObjectRef TemplateFor(int tier) const;
  // Tier of the next preview for a draw r in 0..k-1 (k = 5 for the variant, else 3).
  static int PreviewTier(bool abTest, int achieve, int r);

 private:
  void ShowPreview(int tier);
  Vec3 SpawnPoint() const;
  mutable std::vector<RaycastResult> hits_;  // reused by the per-frame pointer test
};

}  // namespace zv
