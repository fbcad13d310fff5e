// The platform's own vibrator, under the device bridge's: the page's navigator.vibrate in the
// browser, none on the desktop (whose bridge logs and rumbles a game controller instead).
// One source per port: NativeVibrator.desktop.cpp, NativeVibrator.web.cpp.
#pragma once
#include <cstdint>
#include <span>

namespace zv {

class NativeVibrator {
 public:
  // Plays `times` (milliseconds, alternately on and off, starting with a vibration, or with a
  // pause when `leadingPause`) once; a single 0 stops a vibration. Main thread; returns at once.
  static void Play(std::span<const std::int64_t> times, bool leadingPause);
};

}  // namespace zv
