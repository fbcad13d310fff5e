// The dropper: follows the finger sideways at the top of the field, carries the held
// ball, releases it on lift, then places the next one and redraws the preview.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/InterfaceSystem.h"

namespace zv {

class PlayerController : public Component {
 public:
  // ---- scene values and state, in the order the design lists them ----
  float speed = 6;                                     // world units per second
  Vec2 targetPos{};                                    // x of the finger, y of the dropper
  ObjectRef ball_2, ball_4, ball_8, ball_16, ball_32;  // held-ball templates
  ObjectRef posSpawn;                                  // where held balls appear; a child of the dropper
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

  // Places a held ball of a droppable tier at the dropper (a restored run's).
  void PlaceHeld(int tier) { SpawnEntities(TemplateFor(tier), SpawnPoint()); }
  // The held-ball template of a droppable tier, or empty.
  ObjectRef TemplateFor(int tier) const;
  // Tier of the next preview for a draw r in 0..k-1 (k = 5 for the variant, else 3).
  static int PreviewTier(bool abTest, int achieve, int r);

 private:
  void Swap(int tier);
  void ShowPreview(int tier);
  Vec3 SpawnPoint() const;
  mutable std::vector<RaycastResult> hits_;  // reused by the per-frame pointer test
};

}  // namespace zv
