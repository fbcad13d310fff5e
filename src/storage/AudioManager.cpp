/*
 * One source carries the music and a pool carries the effects. The stored switches are read on
 * every call, so a changed music switch takes hold at the next PlaySound.
 */
#include "storage/AudioManager.h"

#include "platform/present/AudioSource.h"
#include "storage/GameData.h"

namespace zv {

void AudioManager::PlaySound(const AudioClip& audioClip, bool isloop) {
  AudioSource* music = musicSources_Home.get();
  if (!music) return;
  const bool on = GameData::Music();
  // Stopping comes before the switch is tested, so a call made with music off also silences the
  // clip already playing.
  music->Stop();
  if (!on) {
    music->mute = true;
    return;
  }
  music->clip = audioClip;
  music->loop = isloop;
  music->mute = false;
  music->volume = kVolume;
  music->Play();
}

void AudioManager::PlaySoundFX(const AudioClip& audio) {
  if (!GameData::Sound() || !audio) return;
  for (const Ref<AudioSource>& ref : listFxSound) {
    AudioSource* source = ref.get();
    if (!source || source->isPlaying()) continue;
    source->volume = kVolume;
    source->PlayOneShot(audio);
    return;
  }
}

void AudioManager::StopWalk() {
  if (AudioSource* music = musicSources_Home.get()) {
    music->Stop();
    // The mute stays until PlaySound clears it.
    music->mute = true;
  }
}

AudioClip AudioManager::MixClip(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < mix.size() ? mix[static_cast<std::size_t>(index)]
                                                                    : AudioClip();
}

}  // namespace zv
