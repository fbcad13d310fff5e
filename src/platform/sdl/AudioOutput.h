// Plays the engine's audio sources through SDL2_mixer: every sounding voice (a source's main
// clip, each one-shot) gets a mixer channel of its own, started when the voice first shows,
// kept at the source's volume (0 while muted), looped while the source loops, and halted when
// the voice ends or its source stops. A clip that has no samples yet is handed to the clip
// maker once, at the mixer's rate, to fill them in (AudioClip::SetSamples); a clip still
// without samples then plays as silence.
//
// While no voice sounds the device is paused, so nothing is mixed.
//
// With no audio device the output falls back to SDL's dummy driver after one line that says
// so (and how to get sound), so the game runs the same, silent. Main thread; one per process
// at a time (SDL_mixer is process-wide).
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/present/AudioClip.h"

namespace zv {

class AudioSystem;

class AudioOutput {
 public:
  // Fills `clip` with samples at `sampleRate` (any channel count), or leaves it empty.
  using ClipMaker = std::function<void(AudioClip& clip, int sampleRate)>;

  // Opens the mixer (SDL's audio subsystem is started here). Check open() afterwards.
  explicit AudioOutput(ClipMaker maker);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool open() const { return open_; }
  // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", …), or "" when closed.
  const std::string& driver() const { return driver_; }
  int sampleRate() const { return rate_; }

  // Makes the mixer follow the sources' voices. Once per frame, after the frame step.
  void Sync(const AudioSystem& audio);
  // Halts every channel and forgets every voice and sample buffer (the engine was replaced).
  void Reset();

  // What a voice's channel is doing, for tests and tools; nothing for a voice not playing.
  struct ChannelState {
    int channel;
    bool looping;  // started to loop
    int volume;    // 0..MIX_MAX_VOLUME
    bool mixing;   // the mixer is still playing it (false once a one-pass chunk has ended)
  };
  std::optional<ChannelState> StateOf(std::uint64_t voiceId) const;
  std::size_t activeVoices() const { return voices_.size(); }

 private:
  struct Chunk {
    AudioClip clip;  // keeps the samples' owner alive and identifies the clip
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;  // null for a silent clip
  };
  struct Playing {
    int channel;
    Mix_Chunk* chunk;
    bool looping;
    bool seen;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  bool Open();
  int FreeChannel();

  ClipMaker maker_;
  bool open_ = false;
  std::string driver_;
  int rate_ = 0;
  Uint16 format_ = 0;
  int channels_ = 0;
  std::vector<std::unique_ptr<Chunk>> chunks_;  // stable addresses: the mixer reads `bytes`
  std::unordered_map<std::uint64_t, Playing> voices_;
  std::vector<bool> channelBusy_;
  bool paused_ = false;  // the device, while no voice sounds
};

}  // namespace zv
