// The engine's audio state for an output backend: every shown audio source and its voices.
// Sources register themselves while shown; nothing here makes sound.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/AudioSource.h"

namespace zv {

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& /*engine*/) {}

  // Shown sources, in the order they were shown. Pointers are good until the next frame
  // step or scene change; read them between frames.
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // Every sounding voice of every shown source.
  void ForEachVoice(const std::function<void(const AudioSource&, const AudioSource::Voice&)>& visit) const;

  // ---- used by AudioSource ----
  std::uint64_t NextVoiceId() { return ++voiceIds_; }
  void Add(AudioSource& source);
  void Remove(const AudioSource& source);

  void EndFrame() override;
  void OnClear() override { sources_.clear(); }

 private:
  std::vector<AudioSource*> sources_;
  std::uint64_t voiceIds_ = 0;
};

}  // namespace zv
