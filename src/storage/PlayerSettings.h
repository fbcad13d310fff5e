// The settings every player may need, beside music and sound: the colour-blind-safe ball
// palette, reduced motion and the haptic tick. Each is an int in the plain preferences
// ("ColorBlind", "ReducedMotion", "Haptics"; 1 on, anything else off), read on every get
// and saved at once by every set. Static only; main thread; an engine must be current.
#pragma once
#include <string_view>

namespace zv {

class PlayerSettings {
 public:
  PlayerSettings() = delete;

  static constexpr std::string_view kColorBlind = "ColorBlind", kReducedMotion = "ReducedMotion",
                                    kHaptics = "Haptics";

  // The balls' second palette, told apart under every common colour-vision deficiency
  // (default off).
  static bool ColorBlind();
  static void SetColorBlind(bool on);
  // No pops, bounces or camera shake (default off). Setting it also tells the engine's
  // animation players at once.
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  // A short vibration on each merge, where the device has a vibrator (default on).
  static bool Haptics();
  static void SetHaptics(bool on);

  // Hands the stored reduced-motion choice to the current engine's animation players; a
  // scene calls it when it is built.
  static void ApplyMotion();
};

}  // namespace zv
