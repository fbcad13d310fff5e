/*
 * Turns stored settings into button faces, and taps into stored settings. Opening reads the values
 * through InitSetting; after that, each switch handler stores its new value and redraws just its
 * own switch. Music and sound have one handler per face, while the other switches read the stored
 * value and flip it.
 */
#include "ui/PanelSetting.h"

#include "game/BallBase.h"
#include "game/TierSkin.h"
#include "platform/present/Image.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"
#include "storage/PlayerSettings.h"
#include "storage/UtilGame.h"
#include "storage/Vibrator.h"

namespace zv {
namespace {

// Called after SetMusic, so PlaySound runs with the new value already stored; the same call serves
// for both directions. Without an audio manager the setting is still stored.
void RestartMusic() {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(audio->bg, true);
}

}  // namespace

void PanelSetting::OnShow() {
  Opened();
  InitSetting();
}

void PanelSetting::ShowFace(const ObjectRef& on, const ObjectRef& off, bool isOn) {
  if (SceneObject* o = on.get()) o->SetActive(isOn);
  if (SceneObject* o = off.get()) o->SetActive(!isOn);
}

// The parts are independent: a button without an Image or without one of its captions still
// updates the rest.
void PanelSetting::ShowSwitch(const ObjectRef& button, bool isOn) const {
  SceneObject* b = button.get();
  if (!b) return;
  if (auto* face = b->GetComponent<Image>()) face->color = isOn ? switchOn : switchOff;
  if (SceneObject* on = b->FindChild("On")) on->SetActive(isOn);
  if (SceneObject* off = b->FindChild("Off")) off->SetActive(!isOn);
}

void PanelSetting::InitSetting() {
  ShowFace(musicOn, musicOff, GameData::Music());
  ShowFace(soundOn, soundOff, GameData::Sound());
  ShowSwitch(colorBlind, PlayerSettings::ColorBlind());
  ShowSwitch(reducedMotion, PlayerSettings::ReducedMotion());
  ShowSwitch(haptics, PlayerSettings::Haptics());
  // Any non-empty reason shows the notice; an empty one means the values can be opened.
  if (SceneObject* notice = storeNotice.get()) notice->SetActive(!UtilGame::StoredValuesLockedOut().empty());
}

void PanelSetting::BtnStartOver() {
  Play(&AudioManager::btn);
  // On false the notice stays up, so the player can try again.
  if (UtilGame::StartOverStoredValues())
    if (SceneObject* notice = storeNotice.get()) notice->SetActive(false);
}

void PanelSetting::BtnColorBlind() {
  Play(&AudioManager::btn);
  const bool on = !PlayerSettings::ColorBlind();
  PlayerSettings::SetColorBlind(on);
  // Balls already on the field need this call to change; storing the setting alone does not
  // repaint them here.
  TierSkin::ApplyEverywhere(engine(), on);
  ShowSwitch(colorBlind, on);
}

void PanelSetting::BtnReducedMotion() {
  Play(&AudioManager::btn);
  const bool on = !PlayerSettings::ReducedMotion();
  PlayerSettings::SetReducedMotion(on);
  ShowSwitch(reducedMotion, on);
}

void PanelSetting::BtnHaptics() {
  Play(&AudioManager::btn);
  const bool on = !PlayerSettings::Haptics();
  PlayerSettings::SetHaptics(on);
  // Only the change from off to on ticks; turning haptics off stays still.
  if (on && Vibrator::HasVibrator()) Vibrator::Vibrate(BallBase::kTickMs);
  ShowSwitch(haptics, on);
}

void PanelSetting::BtnMusicOn() {
  Play(&AudioManager::btn);
  ShowFace(musicOn, musicOff, false);
  GameData::SetMusic(false);
  RestartMusic();
}

void PanelSetting::BtnMusicOff() {
  Play(&AudioManager::btn);
  ShowFace(musicOn, musicOff, true);
  GameData::SetMusic(true);
  RestartMusic();
}

void PanelSetting::BtnSoundOn() {
  Play(&AudioManager::btn);
  ShowFace(soundOn, soundOff, false);
  GameData::SetSound(false);
}

void PanelSetting::BtnSoundOff() {
  Play(&AudioManager::btn);
  ShowFace(soundOn, soundOff, true);
  GameData::SetSound(true);
}

void PanelSetting::BtnExit() {
  Play(&AudioManager::btn);
  Close();
}

}  // namespace zv
