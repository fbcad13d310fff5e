// The game's sounds, made from nothing but arithmetic when first needed: no sound files ship
// with the game. The scenes name the clips ("mix0" … "mix9", "btn", "hit", "land", "congra",
// "fanfare", "lose", "best", "bg") and declare their lengths; the audio output asks for their samples here.
#pragma once
#include <string>

#include "platform/present/AudioClip.h"

namespace zv {

class GameSounds {
 public:
  // Gives `clip` the samples of the sound its name stands for: mono, `sampleRate` per second
  // (> 0), exactly as long as the clip declares, within -1..1. The same name, length and rate
  // always give the same samples. Returns false, leaving the clip alone, for a name it does
  // not know or a clip of no length.
  static bool Make(AudioClip& clip, int sampleRate);
  static bool Knows(const std::string& name);
};

}  // namespace zv
