// Drives the device's vibrator through the runtime bridge. A merge ticks it (when the
// player keeps haptics on); the other functions complete the device layer. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

namespace zv {

class VibratorService;

class Vibrator {
 public:
  Vibrator() = delete;
  static void Vibrate();
  static void Vibrate(std::int64_t milliseconds);
  static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
  static void Cancel();
  static bool HasVibrator() { return true; }

 private:
  // The service is looked up through the current engine on each call rather than kept,
  // so it can never outlive the engine that made it.
  static VibratorService* Service();
  static bool isAndroid() { return true; }
};

}  // namespace zv
