/*
 * Opens with the celebrations off and splits the closing work: the button restores the banner, the
 * hidden hook the dropper.
 */
#include "ui/PanelNewUnlock.h"

namespace zv {

void PanelNewUnlock::OnShow() {
  for (const ObjectRef& e : effects.values)
    if (SceneObject* o = e.get()) o->SetActive(false);
  BlockDropper();
  ShowMRecInsteadOfBanner();
}

void PanelNewUnlock::OnHide() {
  if (!Leaving()) ResumeDropper();
}

void PanelNewUnlock::BtnExit() {
  ShowBannerInsteadOfMRec();
  AskInterstitial();
  Close();
}

}  // namespace zv
