#include "platform/services/DeviceBridge.h"

#include <string>

#include "platform/engine/Log.h"

namespace zv {

class DeviceBridge::DesktopVibrator final : public VibratorService {
 public:
  std::function<void(std::int64_t)> rumble;

  void Vibrate() override { Vibrate(kDefaultVibrationMs); }
  void Vibrate(std::int64_t milliseconds) override {
    Log::Info("Vibrator: vibrate " + std::to_string(milliseconds) + " ms");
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
    if (rumble && on > 0) rumble(on);
  }
  void Cancel() override {
    Log::Info("Vibrator: cancel");
    if (rumble) rumble(0);
  }
};

DeviceBridge::DeviceBridge(Engine&) : vibrator_(std::make_unique<DesktopVibrator>()) {}
DeviceBridge::~DeviceBridge() = default;

VibratorService* DeviceBridge::GetSystemService(std::string_view name) {
  return name == "vibrator" ? vibrator_.get() : nullptr;
}

void DeviceBridge::SetRumble(std::function<void(std::int64_t)> rumble) { vibrator_->rumble = std::move(rumble); }

}  // namespace zv
