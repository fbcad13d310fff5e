// The app-wide owner of the mediation ads: banner, medium rectangle, interstitials and
// rewarded videos. Created in the loading scene, it survives scene loads; a copy met in a
// later scene removes itself. Main thread only.
//
// The operations the screens call are virtual so that tests can stand in for the ad SDK's
// effects (a spy that counts requests or answers a rewarded video at will).
#pragma once
#include <functional>
#include <string>

#include "game/Singleton.h"

namespace zv {

class Button;

class AdsManager : public Singleton<AdsManager> {
 public:
  // ---- scene values ----
  std::string MaxSdkKey;       // SDK key handed to the mediation SDK
  ObjectRef _loadingAds;       // overlay shown while a rewarded video is awaited
  Ref<Button> btn_X_ads;       // that overlay's close button
  ObjectRef loadAd_ResumeApp;  // overlay shown while a resume interstitial is pending
  int AdSetting_Resume = 0;

  void OnCreate() override { CreateSurviving(); }

  // Banner and medium rectangle: the show calls do nothing while ads are switched off.
  virtual void showBanner();
  virtual void HideBanner();
  virtual void ShowMRec();
  virtual void HideMRec();
  // Shows an interstitial when ads are on, one is ready and the cap is open.
  virtual void showIntertital();
  // Asks for the next interstitial (the cap routine calls it when the cap reopens).
  virtual void LoadInter();
  // Asks for the next rewarded video.
  virtual void LoadRewardedAd();
  // Plays a rewarded video; `action` gets true once when the reward is earned, false when
  // no video came in time, and is never called in the other cases. Callers grant at once
  // themselves when ads are switched off.
  virtual void ShowVideoReward(std::function<void(bool)> action);
  // A rewarded video is loaded and ready to show.
  virtual bool isAvableVideo();
};

}  // namespace zv
