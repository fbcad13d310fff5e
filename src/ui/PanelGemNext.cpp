/*
 * Offers to replace the held ball; on a grant the controller's numberBall selects which spawn
 * method of the dropper runs.
 */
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
  if (PlayerController* p = player.get()) {
    // numberBall holds the ball's value, not an index. A value outside the five cases spawns
    // nothing, yet the panel still closes.
    switch (GameController::Instance().numberBall) {
      case 2: p->Spawn2(); break;
      case 4: p->Spawn4(); break;
      case 8: p->Spawn8(); break;
      case 16: p->Spawn16(); break;
      case 32: p->Spawn32(); break;
      default: break;
    }
  }
  Close();
}

}  // namespace zv
