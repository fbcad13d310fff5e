// The new-unlock panel: announces the first 128, 256, 512 or 1024 made on this device.
// The merge switches on the matching celebration after opening the panel. Its hidden step
// leaves the banner alone; the close button brings it back.
#pragma once
#include "ui/GamePanel.h"

namespace zv {

class PanelNewUnlock : public GamePanel {
 public:
  // ---- scene values: the celebration of each tier ----
  ObjectRef effect128, effect256, effect512, effect1024;

  void OnShow() override;
  void OnHide() override;
  void BtnExit();
};

}  // namespace zv
