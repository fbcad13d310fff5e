// A sound source in the scene: one main clip (Play, Stop, loop) and any number of one-shot
// voices on top (PlayOneShot), all at the source's volume. Playing time runs on unscaled
// time, so sound goes on while the game's time scale is 0. A non-looping clip stops being
// "playing" when its length has passed. A source sounds only while shown: Play and
// PlayOneShot on a hidden source do nothing, and hiding it stops it.
// Output backends read the voices through AudioSystem.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/present/AudioClip.h"

namespace zv {

class AudioSource : public Component {
 public:
  struct Voice {
    std::uint64_t id;  // unique per engine: a backend starts a voice it has not seen
    AudioClip clip;
    float volumeScale;  // one-shot scale; 1 for the main clip
    double startedAt;   // unscaled engine time, seconds
    bool oneShot;
  };

  AudioSource() = default;
  // Copies the scene values; the copy is silent.
  AudioSource(const AudioSource& other)
      : Component(other),
        clip(other.clip),
        loop(other.loop),
        mute(other.mute),
        volume(other.volume),
        playOnAwake(other.playOnAwake) {}

  // Scene values, free to change at any time. A new clip takes effect at the next Play.
  AudioClip clip;
  // Read live: turning it off during a looped clip ends the clip once its first pass is over
  // (at once if that is already past).
  bool loop = false;
  // Silent but still playing (time goes on).
  bool mute = false;
  // 0..1 (read clamped).
  float volume = 1;
  // Plays the clip each time the source is shown.
  bool playOnAwake = false;

  // Starts the main clip from its beginning (one-shots go on). Nothing without a clip.
  void Play();
  // Plays `oneShot` once over whatever else sounds, at volume × volumeScale.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  // Stops the main clip and every one-shot.
  void Stop();
  // The main clip or any one-shot is sounding.
  bool isPlaying() const;
  // Seconds into the main clip (within the current pass when looping); 0 when stopped.
  float time() const;

  // ---- for output backends ----
  // Each sounding voice, main clip first, then one-shots in the order played.
  void ForEachVoice(const std::function<void(const Voice&)>& visit) const;
  // What the backend should play the voice at: 0 when muted.
  float EffectiveVolume(const Voice& voice) const;
  // Seconds into the voice's clip now.
  double VoiceTime(const Voice& voice) const;
  // Drops voices that have ended (the audio system calls it each frame).
  void Prune();

  void OnShow() override;
  void OnHide() override;

 private:
  bool Sounding(const Voice& voice) const;
  double Now() const;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace zv
