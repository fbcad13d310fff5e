// The mediation SDK that ships with the game: loads answer after each unit's latency, filled
// as its fill rate draws (or as the outside world forces), full-screen ads go on the shared
// AdStage, and every notification waits in a queue for Update at the start of the next frame.
// The local creatives never expand, so the MRec's expanded and collapsed are never raised.
// Owned by AdServices; main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/MediationSdk.h"
#include "platform/engine/Random.h"

namespace zv {

class Engine;

// A banner or MRec as the window draws it.
struct AdViewState {
  std::string unitId;
  bool created = false;
  bool visible = false;  // created, asked to show, and holding a loaded creative
  AdViewPosition position = AdViewPosition::BottomCenter;
  Color background = Color::Clear();
};

class LocalMediationSdk final : public MediationSdk {
 public:
  // `stage` and `config` belong to the owner and outlive this SDK.
  LocalMediationSdk(Engine& engine, AdStage& stage, const AdConfig& config);

  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
  void StartMRecAutoRefresh(const std::string& adUnitId) override;
  void StopMRecAutoRefresh(const std::string& adUnitId) override;
  void LoadMRec(const std::string& adUnitId) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) override;

  // --- the service side, for AdServices ---
  // Start of a frame: finishes start-up and loads that are due, starts refreshes, grants a
  // reward whose time has come, records impressions, then delivers what is queued.
  void Update();
  void SetFill(AdFormat format, FillMode mode) { fill_[format] = mode; }
  // Some unit of `format` holds a loaded ad (for a view: a creative; full-screen: not yet shown).
  bool IsLoaded(AdFormat format) const;
  // A view that is drawn, or the full-screen ad on the stage.
  bool IsShowing(AdFormat format) const;
  AdViewState ViewState(AdFormat format) const;
  // The user's actions on this SDK's ad on the stage (the stage has already been updated).
  void OnClosed(const FullscreenAdView& ad);
  void OnRewardEarned(const FullscreenAdView& ad);
  void OnDisplayFailed(const FullscreenAdView& ad);
  // The full-screen ad on screen, or the drawn view of `format`, reports `usd` of revenue.
  void OnRevenue(AdFormat format, double usd);
  void OnClicked(AdFormat format);
  // Forgets every unit, pending load, queued notification and listener (the fill settings stay).
  void Reset();

 private:
  struct Unit {
    AdFormat format = AdFormat::Banner;
    std::string id;
    bool created = false;      // views only
    bool wantVisible = false;  // views only
    bool autoRefresh = false;  // views only
    AdViewPosition position = AdViewPosition::BottomCenter;
    Color background = Color::Clear();
    bool loading = false;
    double due = 0;
    std::uint64_t seq = 0;
    bool loaded = false;
    bool impressed = false;   // views: the loaded creative has been seen
    double nextRefresh = -1;  // views: when the next auto-refresh load starts; < 0 none
    AdInfo info;
  };
  struct OnScreen {
    std::uint64_t impression;
    AdFormat format;
    AdInfo info;
  };
  struct Queued {
    std::uint64_t impression;  // 0 when not tied to a showing
    std::function<void()> deliver;
  };

  double Now() const;
  Unit& UnitFor(AdFormat format, const std::string& id);
  const Unit* FindUnit(AdFormat format, const std::string& id) const;
  const AdUnitConfig* Configured(AdFormat format, const std::string& id) const;
  void StartLoad(Unit& unit);
  void Complete(Unit& unit);
  std::optional<AdError> Outcome(const Unit& unit);
  void ShowFullscreen(AdFormat format, const std::string& id, const std::string& placement);
  FullscreenNotifications& Events(AdFormat format);
  AdViewNotifications& ViewEvents(AdFormat format);
  void Queue(std::function<void()> deliver, std::uint64_t impression = 0);

  Engine& engine_;
  AdStage& stage_;
  const AdConfig& config_;
  Random random_;
  std::map<AdFormat, FillMode> fill_;
  std::string sdkKey_;
  bool initialized_ = false;
  double initDue_ = -1;
  std::map<std::pair<AdFormat, std::string>, Unit> units_;
  std::uint64_t seq_ = 0;
  std::optional<OnScreen> onScreen_;
  std::vector<Queued> queue_;
};

}  // namespace zv
