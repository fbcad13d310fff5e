#include "ui/PanelTutorial.h"

namespace zv {

// The banner came back with the close button already.
void PanelTutorial::OnHide() {
  if (!Leaving()) ResumeDropper();
}

void PanelTutorial::BtnExit() {
  ShowBannerInsteadOfMRec();
  AskInterstitial();
  Close();
}

}  // namespace zv
