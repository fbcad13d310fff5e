/*
 * Draws a bonus ball each time the panel is shown, displays its picture and spawns that ball once
 * the offer is granted. `ran` carries the choice from InitReward_One to Grant, so both must keep
 * the same numbering.
 */
#include "ui/PanelCongration.h"

#include "game/GameController.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {

void PanelCongration::OnShow() {
  Opened(&AudioManager::congra);
  InitReward_One();
}

void PanelCongration::WatchAds() {
  Play(&AudioManager::btn);
  OfferReward();
}

void PanelCongration::BtnExit() {
  AskInterstitial();
  Play(&AudioManager::btn);
  Close();
}

void PanelCongration::InitReward_One() {
  const ObjectRef* pictures[] = {&m64, &m128, &m256, &m512};
  // All pictures go off first; otherwise the one from the last showing could stay beside the new
  // one.
  for (const ObjectRef* m : pictures)
    if (SceneObject* o = m->get()) o->SetActive(false);
  const bool n64 = GameData::N64() == 1, n128 = GameData::N128() == 1, n256 = GameData::N256() == 1,
             n512 = GameData::N512() == 1;
  // A gap, such as 64 and 256 set without 128, matches no branch and leaves 0.
  int choices = 0;  // how many tiers from 64 up the draw may pick
  if (n64 && !n128 && !n256 && !n512)
    choices = 1;
  else if (n64 && n128 && !n256 && !n512)
    choices = 2;
  else if (n64 && n128 && n256 && !n512)
    choices = 3;
  else if (n64 && n128 && n256 && n512)
    choices = 4;
  if (choices == 0) return;
  // The upper bound is exclusive, hence the + 1: with only 64 and 128 reached, choices is 2 and
  // the draw gives 1 or 2.
  ran = Random::Game().Range(1, choices + 1);
  if (SceneObject* o = pictures[ran - 1]->get()) o->SetActive(true);
}

void PanelCongration::Grant() {
  // Close() runs the hidden steps at once, so the dropper has been told to resume before the ball
  // is spawned.
  Close();
  GameController& game = GameController::Instance();
  switch (ran) {
    case 1: game.Spawn64(); break;
    case 2: game.Spawn128(); break;
    case 3: game.Spawn256(); break;
    case 4: game.Spawn512(); break;
    default: break;
  }
}

}  // namespace zv
