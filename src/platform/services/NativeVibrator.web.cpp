// The page's vibrator, where the browser has one (phones).
#include "platform/services/NativeVibrator.h"

#include <emscripten.h>

#include <vector>

// clang-format off
// (the page's JavaScript below keeps its own layout)
// `navigator.vibrate` takes on and off times starting with a vibration; the device's patterns
// start with a pause.
EM_JS(void, zv_browser_vibrate, (const double* times, int count, int leadingPause), {
  if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
  var pattern = leadingPause ? [0] : [];
  for (var i = 0; i < count; i++) pattern.push(Math.max(0, HEAPF64[(times >> 3) + i]));
  try { navigator.vibrate(count === 1 && !leadingPause ? pattern[0] : pattern); } catch (e) {}
});
// clang-format on

namespace zv {

void NativeVibrator::Play(std::span<const std::int64_t> times, bool leadingPause) {
  std::vector<double> t(times.begin(), times.end());
  zv_browser_vibrate(t.data(), static_cast<int>(t.size()), leadingPause ? 1 : 0);
}

}  // namespace zv
