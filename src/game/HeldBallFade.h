// Keeps the numbers of the pile readable under the dropper: while the held ball overlaps a
// ball on the field it is drawn translucent, so the number beneath shows through; it is drawn
// solid again once clear or released. Only draws. Main thread; on the dropper's object.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace zv {

class PlayerController;
class SpriteRenderer;

class HeldBallFade : public Component {
 public:
  // ---- scene values ----
  Ref<PlayerController> player;
  float overlapAlpha = 0.35f;  // the held ball's opacity (0 … 1) while it overlaps a field ball

  void OnFrame() override;

 private:
  // Whether a ball of `radius` centred at `centre` (world units) overlaps a ball on the field.
  static bool OverlapsField(Vec2 centre, float radius);

  Ref<SpriteRenderer> faded_;  // the held ball's picture while this keeps it translucent
};

}  // namespace zv
