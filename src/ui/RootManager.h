// The app-wide holder of the advertising switches and version facts (its AppFlags face is
// what the layers below the interface see). Created in the loading scene, it survives scene
// loads; a copy met in a later scene removes itself.
// It also runs the interstitial cap: after an interstitial closes, CappingInter keeps the
// cap shut for TimeInterAds − 2 seconds. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "storage/AppFlags.h"

namespace zv {

class RootManager : public Singleton<RootManager, AppFlags> {
 public:
  // The flags themselves (isShowAds, isCapInter, isShowAoA, isTestNotifile, version, ...)
  // and ShowAds / SetCapInter are AppFlags', so that the layers below can read them.

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Called when an interstitial has closed: shuts the cap and starts TimerCapInter(1).
  void CappingInter() override;
  // Shuts the cap, then counts whole seconds of scaled time from `vaTimer` up to the
  // stored TimeInterAds (read afresh on every pass); reopens the cap and asks for the
  // next interstitial load when the count reaches it. With TimeInterAds ≤ vaTimer the cap
  // stays shut.
  Routine TimerCapInter(float vaTimer);

  // The app version with every "." removed ("2.10.3" gives "2103").
  static std::string VersionDigits(const std::string& appVersion);
};

}  // namespace zv
