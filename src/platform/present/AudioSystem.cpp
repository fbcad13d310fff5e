// Registry of shown audio sources for the output backend.
#include "platform/present/AudioSystem.h"

#include <algorithm>

namespace zv {

// Holds plain pointers to the shown sources, each at most once because Add searches first. Sources
// must call Remove before they go away, since EndFrame and ForEachVoice follow every pointer.
void AudioSystem::ForEachVoice(
    const std::function<void(const AudioSource&, const AudioSource::Voice&)>& visit) const {
  for (const AudioSource* s : sources_) s->ForEachVoice([&](const AudioSource::Voice& v) { visit(*s, v); });
}

void AudioSystem::Add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(const AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::EndFrame() {
  for (AudioSource* s : sources_) s->Prune();
}

}  // namespace zv
