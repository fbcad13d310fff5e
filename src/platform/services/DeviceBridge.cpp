// The device services of the desktop: the vibrator as a log line and the window's rumble, and
// the platform's own vibrator where it has one (NativeVibrator: the page's, in a browser).
#include "platform/services/DeviceBridge.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/services/NativeVibrator.h"

namespace zv {

class DeviceBridge::DesktopVibrator final : public VibratorService {
 public:
  std::function<void(std::int64_t)> rumble;

  void Vibrate() override { Vibrate(kDefaultVibrationMs); }
  void Vibrate(std::int64_t milliseconds) override {
    Log::Info("Vibrator: vibrate " + std::to_string(milliseconds) + " ms");
    NativeVibrator::Play(std::span(&milliseconds, 1), false);
    if (rumble) rumble(milliseconds);
  }
  void Vibrate(std::span<const std::int64_t> pattern, int repeat) override {
    std::string text = "Vibrator: pattern";
    std::int64_t on = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      text += " " + std::to_string(pattern[i]);
      if (i % 2 == 1) on += pattern[i];  // even entries are pauses, odd ones vibrations
    }
    Log::Info(text + " repeat " + std::to_string(repeat));
    NativeVibrator::Play(pattern, true);  // once: the browser cannot loop a pattern
    if (rumble && on > 0) rumble(on);
  }
  void Cancel() override {
    Log::Info("Vibrator: cancel");
    const std::int64_t stop = 0;
    NativeVibrator::Play(std::span(&stop, 1), false);
    if (rumble) rumble(0);
  }
};

DeviceBridge::DeviceBridge(Engine&) : vibrator_(std::make_unique<DesktopVibrator>()) {}
DeviceBridge::~DeviceBridge() = default;

VibratorService* DeviceBridge::GetSystemService(std::string_view name) {
  return name == "vibrator" ? vibrator_.get() : nullptr;
}

void DeviceBridge::SetRumble(std::function<void(std::int64_t)> rumble) {
  vibrator_->rumble = std::move(rumble);
}

}  // namespace zv
