// The result list panel's show, hide and Next.
#include "rank/PaneLeaderBoard.h"

#include "game/GameController.h"
#include "platform/engine/SceneObject.h"
#include "rank/Leaderboard_Custom.h"
#include "storage/AudioManager.h"

namespace zv {

void PaneLeaderBoard::OnShow() {
  if (SceneObject* o = panelRewardGem.get()) o->SetActive(false);
  if (SceneObject* o = btnNext.get()) o->SetActive(false);
  // A rank popup left open is drawn over every canvas of the game: it would hide Next.
  if (Leaderboard_Custom* rank = Leaderboard_Custom::Instance.get()) rank->Hide({});
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->congra);
  GameController::Instance().isPlay = true;
  Invoke(&PaneLeaderBoard::OnBtnNext, kNextDelay);
}

void PaneLeaderBoard::OnHide() {
  // Unloading the scene hides everything on its way out; there is no run to resume then.
  if (object().destroyPending()) return;
  GameController::Instance().OnPlay();
}

void PaneLeaderBoard::BtnNext() {
  if (SceneObject* o = panelLose.get()) o->SetActive(true);
  object().SetActive(false);
}

void PaneLeaderBoard::OnBtnNext() {
  if (SceneObject* o = btnNext.get()) o->SetActive(true);
}

}  // namespace zv
