// The device services of the desktop: the vibrator as a log line and the window's rumble, and in
// the browser build also the page's vibrator (navigator.vibrate).
#include "platform/services/DeviceBridge.h"

#include <string>
#include <vector>

#include "platform/engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
// (the page's JavaScript below keeps its own layout)
// The page's vibrator, where the browser has one (phones): `navigator.vibrate` takes on and
// off times starting with a vibration; the device's patterns start with a pause.
EM_JS(void, zv_browser_vibrate, (const double* times, int count, int leadingPause), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  var pattern = leadingPause ? [0] : [];
  for (var i = 0; i < count; i++) pattern.push(Math.max(0, HEAPF64[(times >> 3) + i]));
  try { navigator.vibrate(count === 1 && !leadingPause ? pattern[0] : pattern); } catch (e) {}
});
// clang-format on
#endif

namespace zv {
namespace {

// Hands the request on to the browser's vibrator in the web build; nothing elsewhere.
void BrowserVibrate([[maybe_unused]] std::span<const std::int64_t> times,
                    [[maybe_unused]] bool leadingPause) {
#ifdef __EMSCRIPTEN__
  std::vector<double> t(times.begin(), times.end());
  zv_browser_vibrate(t.data(), static_cast<int>(t.size()), leadingPause ? 1 : 0);
#endif
}

}  // namespace

class DeviceBridge::DesktopVibrator final : public VibratorService {
 public:
  std::function<void(std::int64_t)> rumble;

  void Vibrate() override { Vibrate(kDefaultVibrationMs); }
  void Vibrate(std::int64_t milliseconds) override {
    Log::Info("Vibrator: vibrate " + std::to_string(milliseconds) + " ms");
    BrowserVibrate(std::span(&milliseconds, 1), false);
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
    BrowserVibrate(pattern, true);  // once: the browser cannot loop a pattern
    if (rumble && on > 0) rumble(on);
  }
  void Cancel() override {
    Log::Info("Vibrator: cancel");
    const std::int64_t stop = 0;
    BrowserVibrate(std::span(&stop, 1), false);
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
