// Focus and pause notifications.
#include "platform/ads/AppLifecycle.h"

namespace zv {

void AppLifecycle::SetFocus(bool hasFocus) {
  // Stored before the listeners run, so one that asks hasFocus() already gets the new state.
  hasFocus_ = hasFocus;
  focusChanged.Invoke(hasFocus);
}

void AppLifecycle::SetPaused(bool paused) {
  paused_ = paused;
  pauseChanged.Invoke(paused);
  engine_.RaiseApplicationPause(paused);
}

void AppLifecycle::OnClear() {
  focusChanged.Clear();
  pauseChanged.Clear();
  // Set directly, so the reset raises no notification.
  hasFocus_ = true;
  paused_ = false;
}

}  // namespace zv
