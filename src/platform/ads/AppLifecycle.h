// The application's focus and pause changes, for components that act on them (an app-open ad
// on resume, a log line on focus). The backend, or the driver's focus and pause commands,
// raise them; listeners run at once, on the main thread, once per raise (also when the state
// does not change, as the platform reports each transition it sees).
//
//   engine.System<AppLifecycle>().pauseChanged.Add(*this, &AppOpenAdManager::OnApplicationPause);
#pragma once
#include "platform/ads/Notification.h"
#include "platform/engine/Engine.h"

namespace zv {

class AppLifecycle : public EngineSystem {
 public:
  explicit AppLifecycle(Engine& engine) : engine_(engine) {}

  Notification<bool /*hasFocus*/> focusChanged;
  Notification<bool /*paused*/> pauseChanged;  // true: sent to the background; false: resumed

  // Main thread, between or inside frames. SetPaused also calls every component's
  // OnAppPaused, after the listeners.
  void SetFocus(bool hasFocus);
  void SetPaused(bool paused);
  bool hasFocus() const { return hasFocus_; }
  bool paused() const { return paused_; }

  void OnClear() override;

 private:
  Engine& engine_;
  bool hasFocus_ = true;
  bool paused_ = false;
};

}  // namespace zv
