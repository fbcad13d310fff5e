// The app-wide holder of the advertising switches and version facts. Created in the
// loading scene, it survives scene loads; a copy met in a later scene removes itself.
// It also runs the interstitial cap: after an interstitial closes, CappingInter keeps the
// cap shut for TimeInterAds − 2 seconds. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Singleton.h"
#include "platform/engine/Routine.h"

namespace zv {

class RootManager : public Singleton<RootManager> {
 public:
  // ---- scene values and flags, in the order the design lists them ----
  bool UnlockLevel = false;     // declared only
  bool isShowAds = true;        // master switch for advertising
  bool isCapInter = true;       // an interstitial may be shown now
  bool isShowAoA = true;        // an app-open ad may be shown
  bool isTestNotifile = false;  // test mode for the local notifications
  std::string version = "0.1";  // the app version without its dots, from start on
  bool InNewVersion = false;

  void OnCreate() override { CreateSurviving(); }
  void OnStart() override;

  // Called when an interstitial has closed: shuts the cap and starts TimerCapInter(1).
  void CappingInter();
  // Shuts the cap, then counts whole seconds of scaled time from `vaTimer` up to the
  // stored TimeInterAds (read afresh on every pass); reopens the cap and asks for the
  // next interstitial load when the count reaches it. With TimeInterAds ≤ vaTimer the cap
  // stays shut.
  Routine TimerCapInter(float vaTimer);

  // The app version with every "." removed ("2.10.3" gives "2103").
  static std::string VersionDigits(const std::string& appVersion);
  // Sets isCapInter on the registered instance, if any.
  static void SetCapInter(bool open);
  // isShowAds of the registered instance; false when there is none, as no ad can show then.
  static bool ShowAds();
};

}  // namespace zv
