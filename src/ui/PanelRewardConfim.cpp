/*
 * Runs the usual shown steps; cancelling asks for an interstitial and closes without a grant.
 */
#include "ui/PanelRewardConfim.h"

#include "storage/AudioManager.h"

namespace zv {

void PanelRewardConfim::OnShow() { Opened(&AudioManager::congra); }

void PanelRewardConfim::BtnCancel() {
  AskInterstitial();
  Close();
}

}  // namespace zv
