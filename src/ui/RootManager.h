// The app-wide holder of the advertising switches and version facts (its AppFlags face is
// what the layers below the interface see). Created in the loading scene, it survives scene
// loads; a copy met in a later scene removes itself.
// It owns the interstitial cap's capping routine, whose timing is the pacer's (ads/InterstitialPacer).
// Main thread only.
#pragma once
#include <string>

#include "ads/InterstitialPacer.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "storage/AppFlags.h"

namespace zv {

class RootManager : public Singleton<RootManager, AppFlags> {
 public:
  // The flags themselves (isShowAds, isCapInter, isShowAoA, isTestNotifile, version, ...)
  // and ShowAds are AppFlags', so that the layers below can read them.

  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

  // Called when an interstitial has closed: shuts the cap and starts TimerCapInter(1), so the
  // cap reopens TimeInterAds − 2 s later with the next interstitial load.
  void CappingInter() override { StartRoutine(TimerCapInter(1)); }
  // The pacer's capping routine on this holder, with the load request.
  Routine TimerCapInter(float vaTimer) { return InterstitialPacer::TimerCapInter(this, vaTimer, true); }
  Routine CapTimerForControls() override { return InterstitialPacer::ForControls(); }
  void ReadPacingDelay() override { InterstitialPacer::ReadDelay(engine()); }

  // The app version with every "." removed ("2.10.3" gives "2103").
  static std::string VersionDigits(const std::string& appVersion);
};

}  // namespace zv
