// The bridge to the device runtime: the system services a phone offers the game. On the
// desktop the vibrator writes what it was asked to the log and, when the window backend
// has a game controller with rumble, rumbles it. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/engine/Engine.h"

namespace zv {

class VibratorService {
 public:
  virtual ~VibratorService() = default;
  virtual void Vibrate() = 0;
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  // On/off durations in milliseconds; `repeat` is the index to loop from, or −1 for once.
  virtual void Vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
  virtual void Cancel() = 0;
};

class DeviceBridge final : public EngineSystem {
 public:
  explicit DeviceBridge(Engine& engine);
  ~DeviceBridge() override;

  // The named system service ("vibrator"), or nullptr when the device has none.
  VibratorService* GetSystemService(std::string_view name);
  // The window backend hands over its rumble (duration in ms; 0 stops); empty: none.
  void SetRumble(std::function<void(std::int64_t milliseconds)> rumble);

  // How long Vibrate() without a duration lasts, in milliseconds.
  static constexpr std::int64_t kDefaultVibrationMs = 200;

 private:
  class DesktopVibrator;
  std::unique_ptr<DesktopVibrator> vibrator_;
};

}  // namespace zv
