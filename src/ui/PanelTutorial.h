// The how-to-play panel. Closing it brings the banner back and asks for an interstitial.
#pragma once
#include "ui/GamePanel.h"

namespace zv {

class PanelTutorial : public GamePanel {
 public:
  void OnShow() override { Opened(); }
  void OnHide() override;
  void BtnExit();
};

}  // namespace zv
