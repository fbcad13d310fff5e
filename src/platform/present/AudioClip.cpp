// Shared sound data behind the AudioClip handle.
#include "platform/present/AudioClip.h"

namespace zv {
namespace {
// Every accessor reads through one shared block; a handle without one answers with zeros or with
// these constants, which outlive any call and so can be returned by reference.
const std::string kNoName;
const std::vector<float> kNoSamples;
}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : data_(
          std::make_shared<Data>(Data{std::move(name), lengthSeconds > 0 ? lengthSeconds : 0.0f, {}, 0, 0})) {
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kNoName; }
float AudioClip::length() const { return data_ ? data_->length : 0.0f; }
const std::vector<float>& AudioClip::samples() const { return data_ ? data_->samples : kNoSamples; }
int AudioClip::sampleRate() const { return data_ ? data_->sampleRate : 0; }
int AudioClip::channels() const { return data_ ? data_->channels : 0; }

void AudioClip::SetSamples(std::vector<float> samples, int sampleRate, int channels) {
  if (!data_) return;
  // The vector object stays in place, so a reference from samples() sees the new contents, but
  // pointers and iterators into the old samples are no longer good.
  data_->samples = std::move(samples);
  data_->sampleRate = sampleRate;
  data_->channels = channels;
}

}  // namespace zv
