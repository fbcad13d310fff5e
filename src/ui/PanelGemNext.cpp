/*
 * Swaps the held ball using the run's numberBall; without a dropper, it just closes.
 */
#include "ui/PanelGemNext.h"

#include "game/GameController.h"
#include "game/PlayerController.h"

namespace zv {

void PanelGemNext::Grant() {
  if (PlayerController* p = player.get()) p->Swap(GameController::Instance().run.numberBall);
  Close();
}

}  // namespace zv
