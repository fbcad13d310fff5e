// The ad-mediation SDK as the game sees it: one SDK key and initialisation, a banner and an MRec
// (medium rectangle) laid out on the screen, interstitial and rewarded units with load, ready
// test and show, and a notification for every step of each.
//
// Reached through the engine: engine.System<AdServices>().mediation(). Main thread only.
// Every notification is delivered on the main thread at the start of a frame (the ad services'
// BeginFrame, before start hooks), never inside the call that caused it: a load, a show, the
// user closing an ad, all answer at the earliest on the next frame. A unit's ready state changes
// when its notification is delivered, so IsInterstitialReady and the loaded notification agree.
#pragma once
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/Notification.h"
#include "platform/present/Color.h"

namespace zv {

class MediationSdk {
 public:
  // Every notification carries the unit id first, then what the step reports.
  using AdNotification = Notification<const std::string& /*adUnitId*/, const AdInfo&>;
  using AdErrorNotification = Notification<const std::string& /*adUnitId*/, const AdError&>;

  // Banner and MRec.
  struct AdViewNotifications {
    AdNotification loaded;
    AdErrorNotification loadFailed;
    AdNotification clicked;
    AdNotification revenuePaid;  // one per impression: a loaded creative that is visible
    AdNotification expanded;
    AdNotification collapsed;
  };
  struct FullscreenNotifications {
    AdNotification loaded;
    AdErrorNotification loadFailed;
    AdNotification displayed;
    Notification<const std::string& /*adUnitId*/, const AdError&, const AdInfo&> displayFailed;
    AdNotification clicked;
    AdNotification hidden;
    AdNotification revenuePaid;  // at display, and whenever the ad on screen reports more
  };
  struct RewardedNotifications : FullscreenNotifications {
    Notification<const std::string& /*adUnitId*/, const AdReward&, const AdInfo&> receivedReward;
  };

  // Once per InitializeSdk that succeeds (the SDK initialises once; later calls answer again).
  Notification<> sdkInitialized;
  AdViewNotifications banner;
  AdViewNotifications mrec;
  FullscreenNotifications interstitial;
  RewardedNotifications rewarded;

  MediationSdk() = default;
  MediationSdk(const MediationSdk&) = delete;
  MediationSdk& operator=(const MediationSdk&) = delete;
  virtual ~MediationSdk() = default;

  // --- start-up ---
  // The account's SDK key; needed before InitializeSdk.
  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts initialisation; sdkInitialized follows after the SDK's start-up time. Without an
  // SDK key it logs an error line and never completes.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  // --- banner: created once, then loaded and refreshed by the SDK itself ---
  virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  // Show and hide may come before the banner is created: the last wish applies once it is.
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // --- MRec: created, then loaded on request; auto-refresh reloads it after each load ---
  virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void StartMRecAutoRefresh(const std::string& adUnitId) = 0;
  virtual void StopMRecAutoRefresh(const std::string& adUnitId) = 0;
  virtual void LoadMRec(const std::string& adUnitId) = 0;
  virtual void ShowMRec(const std::string& adUnitId) = 0;
  virtual void HideMRec(const std::string& adUnitId) = 0;

  // --- interstitial and rewarded: a load while one is loading or ready is ignored; a show
  // consumes the loaded ad (not ready again until the next load succeeds); a show that cannot
  // happen answers with displayFailed ---
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) = 0;
};

}  // namespace zv
