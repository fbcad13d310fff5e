// Small additive synthesis: enveloped sine partials with optional pitch glides, a little
// noise for thuds, and the background tune written into a ring so that it loops seamlessly.
#include "scenes/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zv {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Sound {
  std::vector<float> s;
  int rate;
  bool wrap = false;  // notes running past the end continue from the start (a loop)

  double seconds() const { return static_cast<double>(s.size()) / rate; }
  void Add(std::size_t i, double v) {
    if (i < s.size())
      s[i] += static_cast<float>(v);
    else if (wrap && !s.empty())
      s[i % s.size()] += static_cast<float>(v);
  }
};

struct Note {
  double start = 0;     // seconds
  double length = 0.3;  // seconds the envelope lasts
  double freq = 440;    // Hz at the start
  double glideTo = 0;   // Hz at the end (0: no glide)
  double amp = 0.5;
  double attack = 0.005;
  double decay = 0.1;     // exponential time constant after the attack (0: hold, then release)
  double release = 0.02;  // linear fade at the end of `length`
  // Relative amplitudes of the harmonics 1, 2, 3, 4.
  double partials[4] = {1, 0, 0, 0};
};

void Play(Sound& out, const Note& n) {
  const auto first = static_cast<std::size_t>(std::max(0.0, n.start) * out.rate);
  const auto count = static_cast<std::size_t>(n.length * out.rate);
  double phase = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / out.rate;
    const double u = t / n.length;
    const double freq = n.glideTo > 0 ? n.freq * std::pow(n.glideTo / n.freq, u) : n.freq;
    phase += kTwoPi * freq / out.rate;
    double env = t < n.attack ? t / n.attack : (n.decay > 0 ? std::exp(-(t - n.attack) / n.decay) : 1.0);
    const double left = n.length - t;
    if (left < n.release) env *= left / n.release;
    double v = 0;
    for (int h = 0; h < 4; ++h)
      if (n.partials[h] != 0) v += n.partials[h] * std::sin(phase * (h + 1));
    out.Add(first + k, n.amp * env * v);
  }
}

// Noise through a one-pole low-pass, fading with `decay`: the body of a thud.
void Thump(Sound& out, double length, double amp, double decay, std::uint32_t seed) {
  std::uint32_t x = seed | 1u;
  double low = 0;
  const auto count = std::min(out.s.size(), static_cast<std::size_t>(length * out.rate));
  const double k = 1 - std::exp(-kTwoPi * 400.0 / out.rate);
  for (std::size_t i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double white = static_cast<double>(x) / 2147483648.0 - 1.0;
    low += k * (white - low);
    out.Add(i, amp * low * std::exp(-static_cast<double>(i) / out.rate / decay));
  }
}

void Normalize(Sound& out, double peak) {
  float top = 0;
  for (float v : out.s) top = std::max(top, std::fabs(v));
  if (top <= 0) return;
  const float gain = static_cast<float>(peak) / top;
  for (float& v : out.s) v *= gain;
}

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A merge: a rounded "bloop" gliding up into its pitch, with a faint sparkle an octave up.
// Each tier sounds two semitones above the one before.
void Merge(Sound& out, int tier) {
  const double f = Midi(67 + 2 * tier);
  const double len = std::min(out.seconds(), 0.34);
  Play(out, {.start = 0,
             .length = len,
             .freq = f * 0.7,
             .glideTo = f,
             .amp = 0.7,
             .attack = 0.004,
             .decay = 0.09,
             .release = 0.03,
             .partials = {1, 0.25, 0.08, 0}});
  Play(out, {.start = 0.03,
             .length = len - 0.03,
             .freq = 2 * f,
             .amp = 0.18,
             .attack = 0.004,
             .decay = 0.06,
             .release = 0.03,
             .partials = {1, 0, 0, 0}});
  Normalize(out, 0.8);
}

void Tick(Sound& out) {
  const double len = out.seconds();
  Play(out, {.start = 0,
             .length = len,
             .freq = 1320,
             .amp = 0.6,
             .attack = 0.001,
             .decay = 0.015,
             .release = 0.01,
             .partials = {1, 0.3, 0, 0}});
  Normalize(out, 0.6);
}

void Release(Sound& out) {
  const double len = out.seconds();
  Play(out, {.start = 0,
             .length = len,
             .freq = 170,
             .glideTo = 70,
             .amp = 0.8,
             .attack = 0.002,
             .decay = 0.05,
             .release = 0.02,
             .partials = {1, 0.3, 0, 0}});
  Thump(out, len, 0.5, 0.02, 0x5eed1234u);
  Normalize(out, 0.75);
}

void Landing(Sound& out) {
  const double len = out.seconds();
  Play(out, {.start = 0,
             .length = len,
             .freq = 230,
             .glideTo = 140,
             .amp = 0.6,
             .attack = 0.003,
             .decay = 0.03,
             .release = 0.02,
             .partials = {1, 0.15, 0, 0}});
  Thump(out, len, 0.2, 0.012, 0x1a2d0001u);
  Normalize(out, 0.45);
}

// Rewards and results: a rising major arpeggio of bell-like notes.
void Chime(Sound& out) {
  const double len = out.seconds();
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    const double at = 0.09 * i;
    if (at >= len) break;
    Play(out, {.start = at,
               .length = len - at,
               .freq = Midi(notes[i]),
               .amp = 0.5,
               .attack = 0.003,
               .decay = 0.3,
               .release = 0.08,
               .partials = {1, 0.35, 0.12, 0.05}});
  }
  Normalize(out, 0.75);
}

// A 2048: a bright rising fanfare (a quick triad, then the octave held over a low root), longer
// and brighter than the reward chime so the moment has a sound of its own.
void Fanfare(Sound& out) {
  const double len = out.seconds();
  const double notes[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) {
    const double at = 0.11 * i;
    if (at >= len) break;
    const bool last = i == 3;
    Play(out, {.start = at,
               .length = last ? len - at : 0.16,
               .freq = Midi(notes[i]),
               .amp = last ? 0.55 : 0.45,
               .attack = 0.006,
               .decay = last ? 0.0 : 0.12,
               .release = last ? 0.35 : 0.04,
               .partials = {1, 0.5, 0.25, 0.12}});
  }
  if (len > 0.33)
    Play(out, {.start = 0.33,
               .length = len - 0.33,
               .freq = Midi(48),
               .amp = 0.3,
               .attack = 0.02,
               .decay = 0.0,
               .release = 0.35,
               .partials = {1, 0.3, 0.1, 0}});
  Normalize(out, 0.8);
}

// The lose panel: three falling notes, the last one held and wavering.
void Phrase(Sound& out) {
  const double len = out.seconds();
  const double step = len / 4;
  const double notes[] = {67, 64, 60};
  for (int i = 0; i < 3; ++i) {
    const double at = step * i;
    const double hold = i < 2 ? step * 0.95 : len - at;
    Play(out, {.start = at,
               .length = hold,
               .freq = Midi(notes[i]),
               .glideTo = i == 2 ? Midi(notes[i]) * 0.985 : 0,
               .amp = 0.5,
               .attack = 0.01,
               .decay = i < 2 ? 0.0 : 0.5,
               .release = i < 2 ? 0.04 : 0.2,
               .partials = {1, 0, 0.11, 0}});
  }
  Normalize(out, 0.7);
}

// A new best score: a quick rising call, then a bright held chord. It comes in just after
// the lose phrase starts and stays in its key (C major), so the two sound as one moment.
void BestCall(Sound& out) {
  const double len = out.seconds();
  const double call[] = {79, 84, 88};
  for (int i = 0; i < 3; ++i) {
    const double at = 0.2 + 0.09 * i;
    if (at >= len) break;
    Play(out, {.start = at,
               .length = std::min(0.16, len - at),
               .freq = Midi(call[i]),
               .amp = 0.45,
               .attack = 0.003,
               .decay = 0.08,
               .release = 0.03,
               .partials = {1, 0.4, 0.15, 0.05}});
  }
  const double held = 0.5;
  for (double note : {84.0, 88.0, 91.0})
    if (held < len)
      Play(out, {.start = held,
                 .length = len - held,
                 .freq = Midi(note),
                 .amp = 0.3,
                 .attack = 0.01,
                 .decay = 0.45,
                 .release = 0.2,
                 .partials = {1, 0.3, 0.1, 0.04}});
  Normalize(out, 0.75);
}

// A calm loop: four soft chords (I–vi–IV–V in C) under a plucked pentatonic line, in eighth
// notes. Written into a ring, so the last chord's tail runs into the start of the next pass.
void Tune(Sound& out) {
  out.wrap = true;
  const double len = out.seconds();
  const double bar = len / 4;
  const double eighth = bar / 8;
  static constexpr double kChords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  // Pentatonic melody per bar, in semitones above middle C; below 0: rest.
  static constexpr int kLine[4][8] = {{12, -1, 16, 19, -1, 16, 14, -1},
                                      {12, -1, 9, 12, -1, 16, -1, -1},
                                      {9, -1, 12, 14, -1, 12, 9, -1},
                                      {7, -1, 11, 14, -1, 19, 16, 14}};
  for (int b = 0; b < 4; ++b) {
    for (double note : kChords[b])
      Play(out, {.start = b * bar,
                 .length = bar + 0.6,
                 .freq = Midi(note),
                 .amp = 0.12,
                 .attack = 0.6,
                 .decay = 0,
                 .release = 0.9,
                 .partials = {1, 0.2, 0.05, 0}});
    Play(out, {.start = b * bar,
               .length = bar,
               .freq = Midi(kChords[b][0] - 12),
               .amp = 0.16,
               .attack = 0.02,
               .decay = 0.9,
               .release = 0.3,
               .partials = {1, 0.1, 0, 0}});
    for (int e = 0; e < 8; ++e) {
      if (kLine[b][e] < 0) continue;
      Play(out, {.start = b * bar + e * eighth,
                 .length = eighth * 2.5,
                 .freq = Midi(60 + kLine[b][e]),
                 .amp = 0.22,
                 .attack = 0.005,
                 .decay = 0.35,
                 .release = 0.1,
                 .partials = {1, 0.25, 0.1, 0.04}});
    }
  }
  Normalize(out, 0.6);
}

// The tier of a merge clip's name ("mix3" → 3), or -1.
int MergeTier(const std::string& name) {
  if (name.size() != 4 || !name.starts_with("mix") || name[3] < '0' || name[3] > '9') return -1;
  return name[3] - '0';
}

}  // namespace

bool GameSounds::Knows(const std::string& name) {
  return MergeTier(name) >= 0 || name == "btn" || name == "hit" || name == "land" || name == "congra" ||
         name == "fanfare" || name == "lose" || name == "best" || name == "bg";
}

bool GameSounds::Make(AudioClip& clip, int sampleRate) {
  const std::string& name = clip.name();
  if (!clip || sampleRate <= 0 || !Knows(name)) return false;
  const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(clip.length()) * sampleRate));
  if (count == 0) return false;
  Sound out{std::vector<float>(count, 0.0f), sampleRate};
  if (const int tier = MergeTier(name); tier >= 0)
    Merge(out, tier);
  else if (name == "btn")
    Tick(out);
  else if (name == "hit")
    Release(out);
  else if (name == "land")
    Landing(out);
  else if (name == "congra")
    Chime(out);
  else if (name == "fanfare")
    Fanfare(out);
  else if (name == "lose")
    Phrase(out);
  else if (name == "best")
    BestCall(out);
  else
    Tune(out);
  clip.SetSamples(std::move(out.s), sampleRate, 1);
  return true;
}

}  // namespace zv
