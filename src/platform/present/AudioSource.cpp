// Voices of an audio source and their playing time.
#include "platform/present/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/present/AudioSystem.h"

namespace zv {

// Keeps each voice as a clip and a start time, and works out the rest from the unscaled clock when
// asked; nothing counts down. Play replaces the main voice and PlayOneShot appends one. The
// queries filter through Sounding, so an ended voice drops out of them even before Prune erases
// it.
double AudioSource::Now() const { return Engine::Current().unscaledTime(); }

void AudioSource::Play() {
  if (!shown() || !clip) return;
  main_ = Voice{Engine::Current().System<AudioSystem>().NextVoiceId(), clip, 1.0f, Now(), false};
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!shown() || !oneShot) return;
  Prune();
  oneShots_.push_back(
      {Engine::Current().System<AudioSystem>().NextVoiceId(), oneShot, volumeScale, Now(), true});
}

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
}

bool AudioSource::Sounding(const Voice& voice) const {
  const double length = voice.clip.length();
  // Tested before the loop flag, so a clip of length 0 never sounds, not even looped.
  if (length <= 0) return false;
  if (!voice.oneShot && loop) return true;
  return Now() - voice.startedAt < length;
}

bool AudioSource::isPlaying() const {
  if (main_ && Sounding(*main_)) return true;
  for (const Voice& v : oneShots_)
    if (Sounding(v)) return true;
  return false;
}

double AudioSource::VoiceTime(const Voice& voice) const {
  const double elapsed = Now() - voice.startedAt;
  const double length = voice.clip.length();
  // A looped 2 s clip started 5 s ago is 1 s into its pass. The length test keeps fmod from
  // dividing by 0.
  return (!voice.oneShot && loop && length > 0) ? std::fmod(elapsed, length) : elapsed;
}

float AudioSource::time() const {
  return main_ && Sounding(*main_) ? static_cast<float>(VoiceTime(*main_)) : 0.0f;
}

float AudioSource::EffectiveVolume(const Voice& voice) const {
  if (mute) return 0;
  const float v = std::isnan(volume) ? 0.0f : Clamp01(volume);
  // Only the source's volume has an upper limit: volume 0.5 with scale 3 gives 1.5.
  return v * std::max(voice.volumeScale, 0.0f);
}

void AudioSource::ForEachVoice(const std::function<void(const Voice&)>& visit) const {
  if (main_ && Sounding(*main_)) visit(*main_);
  for (const Voice& v : oneShots_)
    if (Sounding(v)) visit(v);
}

void AudioSource::Prune() {
  if (main_ && !Sounding(*main_)) main_.reset();
  std::erase_if(oneShots_, [this](const Voice& v) { return !Sounding(v); });
}

void AudioSource::OnShow() {
  Engine::Current().System<AudioSystem>().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnHide() {
  Stop();
  if (auto* audio = Engine::Current().FindSystem<AudioSystem>()) audio->Remove(*this);
}

}  // namespace zv
