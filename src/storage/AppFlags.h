// The app-wide advertising switches and version facts, as the layers below the interface
// read and set them. RootManager (ui) is their one holder; the game, the services and the ads
// reach it through AppFlags::Current() and never name it. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace zv {

class AppFlags : public Component {
 public:
  // ---- scene values and flags, in the order the design lists them ----
  bool UnlockLevel = false;     // declared only
  bool isShowAds = true;        // master switch for advertising
  bool isCapInter = true;       // an interstitial may be shown now
  bool isShowAoA = true;        // an app-open ad may be shown
  bool isTestNotifile = false;  // test mode for the local notifications
  std::string version = "0.1";  // the app version without its dots, from start on
  bool InNewVersion = false;

  // Called when an interstitial has closed: shuts the cap until the stored delay has passed.
  virtual void CappingInter() = 0;
  // The interstitial pacing, for the layers below the ads: the scene controls' cap timer (a
  // routine for the caller to start and own), and the reading of the remote delay, which the
  // play scene's controller asks for when it starts.
  virtual Routine CapTimerForControls() = 0;
  virtual void ReadPacingDelay() = 0;

  // The registered holder, or null. Do not keep the pointer past the call.
  static AppFlags* Current() { return current_.get(); }
  // isShowAds of the registered holder; false when there is none, as no ad can show then.
  static bool ShowAds();

 protected:
  // The holder's creation and destruction hooks: the registered holder is the one
  // Current() answers.
  static void Register(Ref<AppFlags> holder) { current_ = holder; }
  void Unregister() {
    if (current_.get() == this) current_.Reset();
  }

 private:
  static inline Ref<AppFlags> current_;
};

}  // namespace zv
