// The ad objects as the app launches them, for tests: the app's engine (AppFixture) with its
// ad services, the local ad units tuned to fill
// every load after short latencies (so runs are exact), and a boot scene holding RootManager,
// HandleFireBase and everything BuildAdsObjects creates. Helpers read the log, the event log
// and the ad stage, and record a rewarded completion.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/GoogleAdMobController.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/OrderedJson.h"
#include "platform/services/Services.h"
#include "platform/services/StoreTestSupport.h"
#include "scenes/AdsObjects.h"
#include "services/HandleFireBase.h"
#include "support/AppFixture.h"
#include "ui/RootManager.h"

namespace zv::testing {

// Short names the ads tests share: log texts, and the networks and formats their calls name.
using Strings = std::vector<std::string>;
inline constexpr AdNetwork kMediation = AdNetwork::Mediation;
inline constexpr AdNetwork kSecond = AdNetwork::Second;
inline constexpr AdFormat kAppOpen = AdFormat::AppOpen;
inline constexpr AdFormat kInterstitial = AdFormat::Interstitial;
inline constexpr AdFormat kRewarded = AdFormat::Rewarded;

struct AdsSetup {
  double frame = 1.0 / 60;  // unscaled seconds per frame
  float fixedStep = 0.02f;  // the project's fixed physics step
  Platform platform = Platform::Desktop;
  bool showAds = true;   // RootManager::isShowAds as the scene sets it
  bool fireBase = true;  // the analytics component is in the scene
};

// The shipped units with every load filled after `latency` seconds; no banner refresh
// during a test.
inline AdConfig Tuned(AdConfig c, double latency = 0.5) {
  for (AdUnitConfig* u : {&c.mediation.banner, &c.mediation.mrec, &c.mediation.interstitial,
                          &c.mediation.rewarded, &c.second.appOpen, &c.second.interstitial}) {
    u->fillRate = 1;
    u->latency = latency;
    u->refresh = 1000;
  }
  c.mediation.initLatency = 0.1;
  c.second.initLatency = 0.1;
  return c;
}

// Every value a rewarded completion received, in order.
struct Completion {
  std::shared_ptr<std::vector<bool>> values = std::make_shared<std::vector<bool>>();
  std::function<void(bool)> Fn() const {
    return [v = values](bool rewarded) { v->push_back(rewarded); };
  }
  std::size_t calls() const { return values->size(); }
};

// Public throughout, so that the case functions of table-driven tests can use it.
class AdsFixture : public AppFixture {
 public:
  static constexpr const char* kBootScene = "AdsBoot";

  explicit AdsFixture(AdsSetup setup = {}) {
    frame = setup.frame;
    AppFixture::Launch(1, [&setup](EngineConfig& config) {
      config.fixedDeltaTime = setup.fixedStep;
      config.app.platform = setup.platform;
    });
    ads = &engine->System<AdServices>();
    ads->Configure(Tuned(ads->config()));
    engine->RegisterScene(kBootScene, [setup](Engine& e) {
      e.CreateObject("RootManager").AddComponent<RootManager>().isShowAds = setup.showAds;
      if (setup.fireBase) e.CreateObject("HandleFireBase").AddComponent<HandleFireBase>();
      BuildAdsObjects(e);
    });
  }

  // Loads the boot scene and runs until the SDKs have started and the first loads answered.
  void Launch() {
    engine->LoadScene(kBootScene);
    Seconds(1);
  }

  AdsManager& manager() { return *AdsManager::Instance; }
  RootManager& root() { return *RootManager::Instance; }
  GoogleAdMobController& second() { return *GoogleAdMobController::Instance; }

  void Fill(AdNetwork network, AdFormat format, bool fills) {
    ads->SetFill(network, format, fills ? FillMode::Fill : FillMode::NoFill);
  }
  AdServices::UnitStatus Status(AdNetwork network, AdFormat format) const {
    return ads->Status(network, format);
  }
  // The full-screen ad on the stage is of this network and format.
  bool OnStage(AdNetwork network, AdFormat format) const {
    const std::optional<FullscreenAdView> v = ads->fullscreenAd();
    return v && v->network == network && v->format == format;
  }
  bool Active(const std::string& path) const {
    const SceneObject* o = engine->Find(path);
    return o && o->activeInHierarchy();
  }

  // ---- the log ----
  std::int64_t Mark() const { return Log::Next(); }
  static std::vector<std::string> Lines(std::int64_t since, std::optional<LogLevel> level = std::nullopt) {
    return LinesSince(since, level);
  }
  static int Count(std::int64_t since, const std::string& text) {
    const std::vector<std::string> all = Lines(since);
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
  static int CountStarting(std::int64_t since, const std::string& prefix) {
    int n = 0;
    for (const std::string& t : Lines(since)) n += t.starts_with(prefix);
    return n;
  }
  static bool Logged(std::int64_t since, const std::string& text) { return Count(since, text) > 0; }

  // ---- the event log ----
  std::int64_t EventMark() { return engine->System<Services>().eventLog().next(); }
  std::vector<zv::OrderedJson> Events(EventStream stream, std::int64_t since = 0) {
    std::vector<zv::OrderedJson> out;
    for (const EventRecord& r : engine->System<Services>().eventLog().Since(since))
      if (r.stream == stream) out.push_back(r.entry);
    return out;
  }
  // Names of the named events of `stream` (revenue records show as "revenue").
  std::vector<std::string> EventNames(EventStream stream, std::int64_t since = 0) {
    std::vector<std::string> names;
    for (const auto& e : Events(stream, since))
      names.push_back(e.contains("name") ? e["name"].get<std::string>() : "revenue");
    return names;
  }

  AdServices* ads = nullptr;
};

}  // namespace zv::testing
