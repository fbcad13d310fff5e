// The app-wide owner of the mediation ads: banner, medium rectangle (MRec), interstitials and
// rewarded videos, and the revenue report every unit feeds. Created in the loading scene, it
// survives scene loads; a copy met in a later scene removes itself before it starts.
//
// Main thread only: the mediation SDK delivers its notifications on the main thread at the
// start of a frame, and the rewarded completion is always called there.
//
// The operations the screens call are virtual so that tests of the screens can stand in for
// the ad SDK's effects (a spy that counts requests or answers a rewarded video at will).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

namespace zv {

class Button;
class MediationSdk;

class AdsManager : public Singleton<AdsManager> {
 public:
  // Banner states; declared for the scene's tools, no operation keeps or reads one.
  enum class BANNER_TYPE { NODE = 0, REMOVEADS = 1, ERROR = 2, WAITING = 3, SHOW = 4 };

  // ---- scene values and state, in declaration order ----
  std::string MaxSdkKey;                     // handed to the SDK before initialisation
  ObjectRef _loadingAds;                     // overlay shown while a rewarded video is awaited
  std::int32_t countLoadIntertitical = 0;    // consecutive interstitial load failures
  bool watchVideoSucc = false;               // the wait started the video, or a reward was earned
  RoutineHandle _timerOutVideoReward;        // the running WaitLoadingAds, if any
  std::function<void(bool)> onComplete;      // the pending rewarded completion, if any
  Ref<Button> btn_X_ads;                     // the loading overlay's close button
  bool isTimerAD = false;                    // kept for the scene; nothing reads it
  std::int32_t replayCountIntertitical = 0;  // kept for the scene; nothing uses it
  ObjectRef loadAd_ResumeApp;                // overlay shown while a resume interstitial is pending
  std::int32_t AdSetting_Resume = 0;         // kept for the scene; nothing reads it
  bool isLoadingBanner = false;              // kept for the scene; nothing uses it
  RoutineHandle loadingResumeApp;            // the running WaitLoadingAdResumeApp, if any
  std::function<void()> _completeResumeApp;  // hides the resume overlay once that ad is gone

  // Registers as the app-wide instance (or removes a duplicate) and reads the unit ids.
  void OnCreate() override;
  // Registered instance only: subscribes to SDK initialisation, starts the SDK, wires btn_X_ads.
  void OnStart() override;

  // ---- banner and MRec: show calls do nothing while ads are switched off ----
  virtual void showBanner();
  virtual void HideBanner();
  virtual void ShowMRec();
  virtual void HideMRec();

  // ---- interstitials ----
  // Shows a mediation interstitial when ads are on, one is ready and the cap is open; with
  // none ready, tries the second network and asks for a mediation load. Tells the caller nothing.
  virtual void showIntertital();
  // Asks the SDK for the next interstitial (the cap routine calls it when the cap reopens).
  virtual void LoadInter();
  // Shows a ready interstitial 0.5 s behind the resume overlay, ignoring the switches and the
  // cap; with none ready, asks for a load. For a scene binding; the game does not call it.
  void showIntertitialFocus();

  // ---- rewarded videos ----
  // Asks the SDK for the next rewarded video.
  virtual void LoadRewardedAd();
  // Plays a rewarded video, or waits about 5 s worth of fixed steps (counted in frames) for
  // one to load behind the loading overlay. `action` gets true once when the reward is
  // earned, false when the wait runs out, and is never called in the other cases (ads off,
  // offline, closed early, the X button, a display failure, a newer request). With ads off
  // nothing is stored or logged: callers grant at once themselves then.
  virtual void ShowVideoReward(std::function<void(bool)> action);
  // The SDK reports the rewarded unit loaded and ready to show.
  virtual bool isAvableVideo();
  // The overlay's X button while the wait runs: stops the wait; `onComplete` stays pending.
  void StopLoadingAds();

 private:
  MediationSdk& Sdk() const;

  // ---- start-up ----
  void OnSdkInitialized();
  void InitializeBannerAds();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeMRecAds();
  void OnCloseLoadingAds();
  void OnApplicationFocus(bool hasFocus);

  // ---- banner and MRec handlers ----
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdExpandedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdCollapsedEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // ---- interstitial handlers and routines ----
  void LoadInterstitial();
  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& error);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                        const AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  Routine WaitLoadingAdResumeApp(std::function<void()> com);
  // Runs and forgets the resume completion, so the overlay never outlives its ad.
  void FinishResumeApp();

  // ---- rewarded handlers and routines ----
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                        const AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                       const AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
  Routine WaitLoadingAds();
  Routine HandleClose();
  // One countdown line, then one fixed step off `time`.
  void Tick(float& time);
  // The wait ran out (or a video came on its last frame).
  void ExpireWait();
  void StopWait();
  void SetLoadingAds(bool active);

  // ---- revenue ----
  // Reports one paid impression to analytics and attribution; any error is logged, not thrown.
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // The mediation units (16 lowercase hex digits each), from the ads configuration.
  std::string Max_banner;
  std::string Max_Instertitial;
  std::string Max_VideoReward;
  std::string MRecAdUnitId;
};

}  // namespace zv
