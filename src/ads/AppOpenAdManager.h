// Keeps one app-open ad of the second network loaded and shows it when the app comes back to
// the foreground, and once as the loading screen finishes, unless another full-screen ad has
// just been on screen (RootManager::isShowAoA). App-wide: the first manager created survives
// scene loads and registers itself; a later copy removes itself.
//
// The network answers on a thread of its own; every answer is posted to the main thread
// (the network's dispatcher, next frame), where all of this class runs.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace zv {

class AppOpenAd;
struct AdError;
struct AdValue;

class AppOpenAdManager : public Component {
 public:
  // ---- scene values and state, in declaration order ----
  std::string AD_UNIT_ID_ANDROID;
  std::string AD_UNIT_ID_IOS;     // not read on Android
  std::string AD_UNIT_ID;         // the unit in use, set from AD_UNIT_ID_ANDROID at creation
  std::shared_ptr<AppOpenAd> ad;  // the loaded ad, between a load and its dismissal
  bool isShowingAd = false;       // from the ad's presented notification until its dismissal

  // The registered manager; when none is registered, a bare one (no unit, so requests
  // through it do nothing) is created, registered and returned. Main thread.
  static AppOpenAdManager& Instance();
  bool IsAdAvailable() const { return ad != nullptr; }

  void OnCreate() override;
  // Registered manager only: the first load, and the resume listener.
  void OnStart() override;
  void OnDestroyed() override;

  // Requests one portrait app-open ad for AD_UNIT_ID; the result replaces `ad`.
  virtual void LoadAd();
  // Shows the loaded ad when app-open ads are allowed now and none is showing. Virtual so
  // that tests of the screens can count the requests.
  virtual void ShowAdIfAvailable();
  // The app went to the background (true) or came back (false).
  void OnApplicationPause(bool paused);

 private:
  void OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, const std::string* error);
  void HandleAdDidDismissFullScreenContent();
  void HandleAdFailedToPresentFullScreenContent(const AdError& error);
  void HandleAdDidPresentFullScreenContent();
  void HandleAdDidRecordImpression();
  void HandlePaidEvent(const AdValue& value);

  static inline Ref<AppOpenAdManager> instance;
  // The ad handed to Show and not yet dismissed or failed: shown once, subscribed once.
  std::shared_ptr<AppOpenAd> shown_;
};

}  // namespace zv
