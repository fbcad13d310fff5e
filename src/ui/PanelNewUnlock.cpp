/*
 * Clears all four celebrations on showing, so that the one switched on after opening stands alone.
 */
#include "ui/PanelNewUnlock.h"

namespace zv {

void PanelNewUnlock::OnShow() {
  for (const ObjectRef* e : {&effect128, &effect256, &effect512, &effect1024})
    if (SceneObject* o = e->get()) o->SetActive(false);
  BlockDropper();
  ShowMRecInsteadOfBanner();
}

void PanelNewUnlock::OnHide() {
  if (!Leaving()) ResumeDropper();
}

void PanelNewUnlock::BtnExit() {
  // The banner has to be restored here, since OnHide only resumes the dropper.
  ShowBannerInsteadOfMRec();
  AskInterstitial();
  Close();
}

}  // namespace zv
