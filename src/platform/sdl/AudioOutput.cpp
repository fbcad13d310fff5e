// Voices to mixer channels, and clips to mixer chunks in the device's own format.
#include "platform/sdl/AudioOutput.h"

#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/present/AudioSystem.h"

namespace zv {
namespace {

// Plays the audio system's voices through SDL_mixer. Sync is the centre: it gives each new voice a
// channel and a converted chunk, updates the volume of known ones, and halts those the audio
// system no longer reports. Chunks are cached per clip until Reset. A channel stays marked busy
// while a voice holds it, even after its sound has ended. If no device opens, a dummy driver is
// tried; should that fail too, Sync and Reset return at once.
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;

std::string MixerError(const char* fallback) {
  const char* e = Mix_GetError();
  return e && *e ? e : fallback;
}

}  // namespace

AudioOutput::AudioOutput(ClipMaker maker) : maker_(std::move(maker)) {
  if (Open()) return;
  Log::Error("no audio device (" + MixerError("unknown reason") +
             "): the game goes on silent; for sound, connect an output device and run a sound server, e.g. "
             "'apt-get install pulseaudio'");
  // The dummy driver consumes sound like a device would, so channels start, loop and end as
  // they would with sound.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool opened = Open();
  // The driver is chosen when the subsystem starts; the hint must not outlive this output.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!opened) Log::Error("no audio at all (" + MixerError("unknown reason") + "): the game goes on silent");
}

bool AudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    // Keeps SDL's message for the caller's line across the subsystem's shutdown.
    const std::string reason = MixerError("cannot open the audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Passed through "%s" so that a percent sign in the message is not read as a format.
    SDL_SetError("%s", reason.c_str());
    return false;
  }
  // ChunkFor converts to these values, since Mix_QuickLoad_RAW takes the bytes as they are.
  Mix_QuerySpec(&rate_, &format_, &channels_);
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  channelBusy_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), false);
  open_ = true;
  return true;
}

AudioOutput::~AudioOutput() {
  if (!open_) return;
  Reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Reset() {
  if (!open_) return;
  // Channels stop before the chunks and the sample bytes they play from are released.
  Mix_HaltChannel(-1);
  voices_.clear();
  channelBusy_.assign(channelBusy_.size(), false);
  for (auto& c : chunks_)
    if (c->chunk) Mix_FreeChunk(c->chunk);
  chunks_.clear();
}

Mix_Chunk* AudioOutput::ChunkFor(const AudioClip& clip) {
  for (const auto& c : chunks_)
    if (c->clip == clip) return c->chunk;
  auto entry = std::make_unique<Chunk>();
  entry->clip = clip;
  if (clip.samples().empty() && maker_) {
    AudioClip filled = clip;  // a handle: filling it fills the clip everywhere
    maker_(filled, rate_);
  }
  const std::vector<float>& samples = clip.samples();
  if (!samples.empty() && clip.sampleRate() > 0 && clip.channels() > 0) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(), format_,
                          static_cast<Uint8>(channels_), rate_) >= 0) {
      const std::size_t in = samples.size() * sizeof(float);
      // SDL converts in place and may need more room than the input, so the buffer is enlarged by
      // len_mult first.
      entry->bytes.resize(in * static_cast<std::size_t>(cvt.len_mult));
      std::memcpy(entry->bytes.data(), samples.data(), in);
      cvt.buf = entry->bytes.data();
      cvt.len = static_cast<int>(in);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        // Only a conversion fills in len_cvt. The resize comes before the load because the chunk
        // keeps pointing into bytes.
        entry->bytes.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : in);
        entry->chunk = Mix_QuickLoad_RAW(entry->bytes.data(), static_cast<Uint32>(entry->bytes.size()));
      }
    }
  }
  // Stored even without a chunk, so a clip that failed is not tried again for each voice.
  chunks_.push_back(std::move(entry));
  return chunks_.back()->chunk;
}

int AudioOutput::FreeChannel() {
  for (std::size_t i = 0; i < channelBusy_.size(); ++i)
    if (!channelBusy_[i]) {
      channelBusy_[i] = true;
      return static_cast<int>(i);
    }
  // With all 16 in use the mixer grows to 32 and channel 16 is handed out.
  const int first = static_cast<int>(channelBusy_.size());
  channelBusy_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)), false);
  channelBusy_[static_cast<std::size_t>(first)] = true;
  return first;
}

void AudioOutput::Sync(const AudioSystem& audio) {
  if (!open_) return;
  for (auto& [id, p] : voices_) p.seen = false;
  audio.ForEachVoice([this](const AudioSource& source, const AudioSource::Voice& voice) {
    const bool loop = !voice.oneShot && source.loop;
    const int volume = static_cast<int>(std::lround(source.EffectiveVolume(voice) * MIX_MAX_VOLUME));
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) {
      Mix_Chunk* chunk = ChunkFor(voice.clip);
      const int channel = FreeChannel();
      Mix_Volume(channel, volume);
      if (chunk) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
      voices_.emplace(voice.id, Playing{channel, chunk, loop, true});
      return;
    }
    Playing& p = it->second;
    p.seen = true;
    Mix_Volume(p.channel, volume);
    // Switched to looping after a single pass started: keep it going round once that pass ends.
    if (loop && !p.looping && p.chunk && !Mix_Playing(p.channel)) {
      Mix_PlayChannel(p.channel, p.chunk, -1);
      p.looping = true;
    }
  });
  std::erase_if(voices_, [this](const auto& entry) {
    if (entry.second.seen) return false;
    Mix_HaltChannel(entry.second.channel);
    channelBusy_[static_cast<std::size_t>(entry.second.channel)] = false;
    return true;
  });
  // Nothing to hear: the device stops asking for samples, so no mixing runs (in a page it
  // would run on the main thread, between frames).
  const bool silent = voices_.empty();
  if (silent != paused_) {
    paused_ = silent;
    SDL_PauseAudio(silent ? 1 : 0);
  }
}

std::optional<AudioOutput::ChannelState> AudioOutput::StateOf(std::uint64_t voiceId) const {
  const auto it = voices_.find(voiceId);
  if (it == voices_.end()) return std::nullopt;
  const Playing& p = it->second;
  // A volume of -1 makes Mix_Volume report the setting without changing it.
  return ChannelState{p.channel, p.looping, Mix_Volume(p.channel, -1),
                      p.chunk && Mix_Playing(p.channel) != 0};
}

}  // namespace zv
