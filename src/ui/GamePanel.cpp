/*
 * Swaps the two ad formats, stops and resumes the dropper and plays clips on behalf of the panels
 * built on it. Ads and audio are reached through instances that may be absent, and their steps are
 * then skipped; the GameController is used without such a check.
 */
#include "ui/GamePanel.h"

#include "ads/AdsManager.h"
#include "game/GameController.h"
#include "storage/AudioManager.h"

namespace zv {

void GamePanel::ShowMRecInsteadOfBanner() {
  if (AdsManager* ads = AdsManager::Instance.get()) {
    ads->HideBanner();
    ads->ShowMRec();
  }
}

void GamePanel::ShowBannerInsteadOfMRec() {
  if (AdsManager* ads = AdsManager::Instance.get()) {
    ads->showBanner();
    ads->HideMRec();
  }
}

// Despite its name, isPlay set to true is the blocked state.
void GamePanel::BlockDropper() { GameController::Instance().isPlay = true; }

void GamePanel::ResumeDropper() { GameController::Instance().OnPlay(); }

void GamePanel::AskInterstitial() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showIntertital();
}

void GamePanel::Play(Clip clip) {
  // `clip` is a pointer to member, so callers can name a sound without holding the manager; it is
  // resolved only once the manager is known to exist.
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->*clip);
}

void GamePanel::Opened(Clip clip) {
  ShowMRecInsteadOfBanner();
  if (clip) Play(clip);
  BlockDropper();
}

void GamePanel::Closed() {
  if (Leaving()) return;
  ShowBannerInsteadOfMRec();
  ResumeDropper();
}

}  // namespace zv
