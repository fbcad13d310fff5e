// The app's ad services: the mediation SDK and the second ad network behind their seams, the
// full-screen stage they share, and the settings read from ads.json. One per engine, created on
// first use: engine.System<AdServices>().
//
// Frame points:
//   BeginFrame  work posted to the second network's main-thread dispatcher runs, then the
//               mediation SDK finishes what is due and delivers its notifications (main thread)
//   EndFrame    the second network finishes what is due and delivers its notifications on its
//               own thread while the main thread waits
// While a full-screen ad is on the stage it holds the game's time (HoldsGameTime).
// So a second-network handler that posts work sees it run at the start of the next frame.
#pragma once
#include <optional>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/LocalMediationSdk.h"
#include "platform/ads/LocalSecondAdNetwork.h"
#include "platform/engine/Engine.h"

namespace zv {

class AdServices : public EngineSystem {
 public:
  // Reads the settings from the application's config folder and data folder (AdConfig::Load).
  explicit AdServices(Engine& engine);

  // The seams the game uses; valid for the engine's lifetime.
  MediationSdk& mediation() { return mediation_; }
  SecondAdNetwork& secondNetwork() { return second_; }
  const AdConfig& config() const { return config_; }
  // Replaces the settings (tests, tools). Takes effect for requests made after the call.
  void Configure(const AdConfig& config) { config_ = config; }

  // --- the outside world (the driver's `ads fill` / `ads nofill`) ---
  void SetFill(AdNetwork network, AdFormat format, FillMode mode);

  // --- what is on screen, for the window and the driver ---
  struct UnitStatus {
    bool ready = false;    // a loaded ad waits (banner/MRec: a creative is loaded)
    bool showing = false;  // on screen now (banner/MRec: drawn)
  };
  // `format` must be one `network` serves.
  UnitStatus Status(AdNetwork network, AdFormat format) const;
  std::optional<FullscreenAdView> fullscreenAd() const { return stage_.View(engine_.unscaledTime()); }
  AdViewState adView(AdFormat format) const { return mediation_.ViewState(format); }

  // --- the user's actions; each acts only when an ad of that network and format is on screen
  // and says whether it did (changing nothing otherwise) ---
  // Leaves the ad at any time (the close button, or the system's back gesture before it shows).
  bool CloseAd(AdNetwork network, AdFormat format);
  // Earns the reward of the rewarded video on screen now, once.
  bool EarnReward(AdNetwork network, AdFormat format);
  bool FailDisplay(AdNetwork network, AdFormat format);
  // The full-screen ad, or the drawn banner/MRec, reports `usd` of revenue.
  bool ReportRevenue(AdNetwork network, AdFormat format, double usd);
  // A tap on the ad (mediation only: the second network reports no clicks).
  bool Click(AdNetwork network, AdFormat format);

  // The local implementations, for the backends and tests.
  LocalMediationSdk& localMediation() { return mediation_; }
  LocalSecondAdNetwork& localSecondNetwork() { return second_; }

  void BeginFrame() override;
  void EndFrame() override;
  void OnClear() override;
  // A full-screen ad of either network is its own screen: the game stands still beneath it
  // (the ads' own timers run on unscaled time and go on).
  bool HoldsGameTime() const override { return stage_.View(engine_.unscaledTime()).has_value(); }

 private:
  std::optional<FullscreenAdView> OnStage(AdNetwork network, AdFormat format) const;

  Engine& engine_;
  AdConfig config_;
  AdStage stage_;
  LocalMediationSdk mediation_;
  LocalSecondAdNetwork second_;  // declared last: its worker stops before the rest goes
};

}  // namespace zv
