#include "ui/PanelGemNext.h"

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "storage/AudioManager.h"

namespace zv {

void PanelGemNext::OnShow() { Opened(&AudioManager::congra); }

void PanelGemNext::BtnCancel() {
  AskInterstitial();
  Close();
}

void PanelGemNext::Grant() {
  if (PlayerController* p = player.get()) p->Swap(GameController::Instance().run.numberBall);
  Close();
}

}  // namespace zv
