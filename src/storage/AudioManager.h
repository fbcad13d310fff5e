// Plays the background music and every short sound effect, obeying the music and
// sound switches. A scene singleton (AudioManager::Instance); main thread only.
#pragma once
#include <vector>

#include "platform/engine/Singleton.h"
#include "platform/present/AudioClip.h"

namespace zv {

class AudioSource;

class AudioManager : public Singleton<AudioManager> {
 public:
  Ref<AudioSource> musicSources_Home;         // the one music source
  std::vector<Ref<AudioSource>> listFxSound;  // effect pool, tried in order
  AudioClip bg, btn, congra, hit, lose;
  AudioClip best;              // the lose panel of a run that set a new best
  std::vector<AudioClip> mix;  // merge sounds by tier: log2(tier) - 1

  static constexpr float kVolume = 0.8f;

  void OnStart() override { PlaySound(bg, true); }

  // Restarts `audioClip` on the music source, or stops and mutes it while music is off.
  void PlaySound(const AudioClip& audioClip, bool isloop);
  // Plays `audio` once on the first free effect source; dropped when all are busy or sound is off.
  void PlaySoundFX(const AudioClip& audio);
  void StopWalk();
  // Merge clip `index`, or the empty clip when there is none.
  AudioClip MixClip(int index) const;
};

}  // namespace zv
