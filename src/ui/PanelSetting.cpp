#include "ui/PanelSetting.h"

#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {
namespace {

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

void PanelSetting::InitSetting() {
  ShowFace(musicOn, musicOff, GameData::Music());
  ShowFace(soundOn, soundOff, GameData::Sound());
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
