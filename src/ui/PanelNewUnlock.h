// The new-unlock panel: announces the first 128, 256, 512 or 1024 made on this device.
// The merge switches on the matching celebration after opening the panel. Its hidden step
// leaves the banner alone; the close button brings it back.
#pragma once
#include "game/Tier.h"
#include "ui/GamePanel.h"

namespace zv {

class PanelNewUnlock : public GamePanel {
 public:
  // ---- scene values: the celebration of each milestone, on the row of the tier whose merge reaches it ----
  PerTier<ObjectRef> effects;
  ObjectRef& effect128() { return effects[TierAt(64)]; }
  ObjectRef& effect256() { return effects[TierAt(128)]; }
  ObjectRef& effect512() { return effects[TierAt(256)]; }
  ObjectRef& effect1024() { return effects[TierAt(512)]; }

  void OnShow() override;
  void OnHide() override;
  void BtnExit();
};

}  // namespace zv
