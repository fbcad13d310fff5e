/*
 * Carries a reward offer from the tap to the grant. With ads off, Grant runs at once; otherwise
 * the video's answer enters OnVideoCompleted, waits there while game time is held, and reaches
 * OnVideoReward, which grants only on true. BounceField is a reward step that subclasses share.
 */
#include "ui/RewardedPanel.h"

#include "ads/AdsManager.h"
#include "game/GameController.h"
#include "game/ScreenShake.h"
#include "platform/present/Animator.h"
#include "ui/PanelAnalytics.h"
#include "ui/RootManager.h"

namespace zv {

void RewardedPanel::OfferReward() {
  if (!RootManager::ShowAds()) {
    Grant();
    return;
  }
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  // The panel may be gone by the time the video ends: the handle then reads empty.
  const Ref<RewardedPanel> self = this;
  ads->ShowVideoReward([self](bool rewarded) {
    if (RewardedPanel* panel = self.get()) panel->OnVideoCompleted(rewarded);
  });
}

void RewardedPanel::OnVideoCompleted(bool rewarded) {
  if (!engine().GameTimeHeld()) {
    OnVideoReward(rewarded);
    return;
  }
  StartRoutine(AfterCover(rewarded));
}

// Looks again each frame, so the answer is handled as soon as the hold is found over.
Routine RewardedPanel::AfterCover(bool rewarded) {
  while (engine().GameTimeHeld()) co_await NextFrame();
  OnVideoReward(rewarded);
}

void RewardedPanel::OnVideoReward(bool rewarded) {
  if (!rewarded) return;
  if (AdsManager* ads = AdsManager::Instance.get()) ads->LoadRewardedAd();
  Grant();
  // Logged only for rewards earned by video; the free path calls Grant directly.
  LogPanelEvent(RewardEvent());
}

void RewardedPanel::BounceField() {
  GameController& game = GameController::Instance();
  if (Animator* board = game.scene.anim.get()) {
    board->Play("Bound");
    board->speed = kBounceSpeed;
  }
  if (ScreenShake* shake = game.scene.shake.get()) shake->ShakeFuntion();
  Close();
  // OffAnim must still run although Close has hidden the panel: it is what stops the board's
  // bounce.
  Invoke(&RewardedPanel::OffAnim, kBounceSeconds);
}

void RewardedPanel::OffAnim() {
  if (Animator* board = GameController::Instance().scene.anim.get()) {
    board->Rebind();
    board->speed = 0;
  }
}

}  // namespace zv
