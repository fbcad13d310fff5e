// A sound: its name, its length, and (once an output backend or loader has made them) its
// samples. A clip is a shared handle: copies are cheap and all see the same sound. An
// empty (default) clip stands for "no clip". Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zv {

class AudioClip {
 public:
  AudioClip() = default;
  // `lengthSeconds` below 0 (or not a number) counts as 0.
  AudioClip(std::string name, float lengthSeconds);

  explicit operator bool() const { return data_ != nullptr; }
  // The same sound (not merely equal values).
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

  // Empty strings and zeros for the empty clip.
  const std::string& name() const;
  // Seconds.
  float length() const;
  // Interleaved samples in -1..1; empty until SetSamples.
  const std::vector<float>& samples() const;
  int sampleRate() const;
  int channels() const;
  // Gives the clip its samples (every copy sees them). The length stays as declared. Does
  // nothing on the empty clip.
  void SetSamples(std::vector<float> samples, int sampleRate, int channels);

 private:
  struct Data {
    std::string name;
    float length = 0;
    std::vector<float> samples;
    int sampleRate = 0;
    int channels = 0;
  };
  std::shared_ptr<Data> data_;
};

}  // namespace zv
