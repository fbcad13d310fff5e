// Keeps one app-open ad of the second network loaded and shows it when the app comes back
// to the foreground, and once as the loading screen finishes. App-wide: the first manager
// created survives scene loads and registers itself. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace zv {

class AppOpenAd;

class AppOpenAdManager : public Component {
 public:
  // ---- scene values and state ----
  std::string AD_UNIT_ID_ANDROID;
  std::string AD_UNIT_ID_IOS;
  std::string AD_UNIT_ID;            // the unit in use, set from AD_UNIT_ID_ANDROID at creation
  std::shared_ptr<AppOpenAd> ad;     // the loaded ad, between a load and its dismissal
  bool isShowingAd = false;

  // The registered manager; when none is registered, a bare one (no ad, so requests
  // through it do nothing) is created, registered and returned.
  static AppOpenAdManager& Instance();
  bool IsAdAvailable() const { return ad != nullptr; }

  void OnCreate() override;
  void OnDestroyed() override;

  // Requests one app-open ad for AD_UNIT_ID.
  virtual void LoadAd();
  // Shows the loaded ad when app-open ads are allowed now and none is showing. Virtual so
  // that tests can count the requests.
  virtual void ShowAdIfAvailable();

 private:
  static inline Ref<AppOpenAdManager> instance;
};

}  // namespace zv
