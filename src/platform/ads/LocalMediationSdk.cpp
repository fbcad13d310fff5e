// The local mediation SDK. Everything happens on the main thread; "asynchronous" means a
// result waits for a later Update, on engine unscaled time, so headless runs repeat exactly.
#include "platform/ads/LocalMediationSdk.h"

#include <algorithm>

#include "platform/ads/LoadOutcome.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace zv {
namespace {
// Tolerance for due times, so that a latency of n frames lands on the n-th frame.
constexpr double kEpsilon = 1e-9;
// Keeps the ad draws apart from the game's generator, seeded from the same engine seed.
constexpr std::uint64_t kStream = 0x6d656469617469ULL;
}  // namespace

// The settings are held by reference, so a change to them shows at the next lookup. The same
// engine seed gives the same sequence of ad draws.
LocalMediationSdk::LocalMediationSdk(Engine& engine, AdStage& stage, const AdConfig& config)
    : engine_(engine), stage_(stage), config_(config), random_(engine.config().seed ^ kStream) {}

double LocalMediationSdk::Now() const { return engine_.unscaledTime(); }

// ---------------------------------------------------------------- start-up

void LocalMediationSdk::SetSdkKey(const std::string& key) { sdkKey_ = key; }

// The first call with a key only sets a due time, and Update finishes the start-up. Repeating it
// while that is pending changes nothing; repeating it afterwards raises sdkInitialized again,
// through the queue.
void LocalMediationSdk::InitializeSdk() {
  if (sdkKey_.empty()) {
    Log::Error("Mediation SDK: initialisation needs an SDK key; the SDK stays uninitialised");
    return;
  }
  if (initialized_) {
    Queue([this] { sdkInitialized.Invoke(); });
  } else if (initDue_ < 0) {
    initDue_ = Now() + config_.mediation.initLatency;
  }
}

// ---------------------------------------------------------------- units

LocalMediationSdk::Unit& LocalMediationSdk::UnitFor(AdFormat format, const std::string& id) {
  // Creates a default unit on first use, so a colour or a wish to be visible can be stored before
  // the view is created. Map elements keep their address when others are added, so references to
  // units stay valid until Reset.
  Unit& u = units_[{format, id}];
  u.format = format;
  u.id = id;
  return u;
}

// Looks without creating, so asking about an unknown id adds no unit.
const LocalMediationSdk::Unit* LocalMediationSdk::FindUnit(AdFormat format, const std::string& id) const {
  const auto it = units_.find({format, id});
  return it == units_.end() ? nullptr : &it->second;
}

// The settings hold one unit per format, and the id must equal that one. A unit configured without
// an id matches nothing.
const AdUnitConfig* LocalMediationSdk::Configured(AdFormat format, const std::string& id) const {
  const AdUnitConfig& u = config_.mediation.unit(format);
  return !u.id.empty() && u.id == id ? &u : nullptr;
}

void LocalMediationSdk::StartLoad(Unit& unit) {
  // A loaded full-screen ad is kept until it is shown, while a view may load again over its
  // present creative, which is what a refresh does. A request dropped here raises no notification.
  if (unit.loading || (IsFullscreen(unit.format) && unit.loaded)) return;
  const AdUnitConfig* cfg = Configured(unit.format, unit.id);
  unit.loading = true;
  // An unknown id is due at once, so its failure comes from Complete at the next Update like other
  // load results. With a latency of 0.5, a load started at 2 is due at 2.5.
  unit.due = Now() + (cfg ? cfg->latency : 0);
  unit.seq = ++seq_;
}

// Called when the load ends, not when it starts, so a connection or fill setting changed during
// the latency counts.
std::optional<AdError> LocalMediationSdk::Outcome(const Unit& unit) {
  const auto mode = fill_.find(unit.format);
  return DecideLoad(Configured(unit.format, unit.id), unit.id, unit.format,
                    engine_.application().internetReachable(),
                    mode == fill_.end() ? FillMode::Configured : mode->second, random_);
}

void LocalMediationSdk::Complete(Unit& unit) {
  unit.loading = false;
  const std::optional<AdError> error = Outcome(unit);
  const bool view = !IsFullscreen(unit.format);
  // Armed before the outcome is looked at, so a failed view load is also followed by another try.
  // Finishing at 12 with a refresh of 30 sets the next load for 42.
  if (const AdUnitConfig* cfg = Configured(unit.format, unit.id); view && unit.autoRefresh && cfg)
    unit.nextRefresh = Now() + cfg->refresh;
  // The queued calls carry copies, so they report this load even if the unit has changed by the
  // time they run.
  const std::string id = unit.id;
  // `loaded` is left as it was: a view whose refresh fails goes on showing its previous creative.
  if (error) {
    if (view) {
      Queue([this, format = unit.format, id, e = *error] { ViewEvents(format).loadFailed.Invoke(id, e); });
    } else {
      Queue([this, format = unit.format, id, e = *error] { Events(format).loadFailed.Invoke(id, e); });
    }
    return;
  }
  // Not null here, because DecideLoad returns an error for an unconfigured unit.
  const AdUnitConfig& cfg = *Configured(unit.format, unit.id);
  unit.loaded = true;
  // A new creative is a new impression, so Update will report revenue for it once it is visible.
  unit.impressed = false;
  // Range is called even when no networks are listed; the pick then goes unused and the network
  // name is empty.
  const int pick = random_.Range(0, static_cast<int>(cfg.networks.size()));
  unit.info =
      AdInfo{id, AdFormatLabel(unit.format), cfg.networks.empty() ? "" : cfg.networks[pick], "", cfg.revenue};
  if (view) {
    Queue([this, format = unit.format, id, info = unit.info] { ViewEvents(format).loaded.Invoke(id, info); });
  } else {
    Queue([this, format = unit.format, id, info = unit.info] { Events(format).loaded.Invoke(id, info); });
  }
}

// ---------------------------------------------------------------- banner and MRec

void LocalMediationSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
  Unit& u = UnitFor(AdFormat::Banner, adUnitId);
  // A repeated call returns before the position is stored, so the banner stays where it was first
  // placed. CreateMRec does move its view.
  if (u.created) return;
  u.created = true;
  u.position = position;
  u.autoRefresh = true;  // banners refresh themselves from creation
  StartLoad(u);
}

void LocalMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  UnitFor(AdFormat::Banner, adUnitId).background = color;
}

// Records the wish only. It may come before the load has finished; Update reports the impression
// when the banner is created, wanted and loaded.
void LocalMediationSdk::ShowBanner(const std::string& adUnitId) {
  UnitFor(AdFormat::Banner, adUnitId).wantVisible = true;
}
// The creative stays loaded and auto-refresh goes on while the banner is hidden.
void LocalMediationSdk::HideBanner(const std::string& adUnitId) {
  UnitFor(AdFormat::Banner, adUnitId).wantVisible = false;
}

// Starts no load, unlike CreateBanner; the MRec stays empty until LoadMRec.
void LocalMediationSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
  Unit& u = UnitFor(AdFormat::MRec, adUnitId);
  u.created = true;
  u.position = position;
}

void LocalMediationSdk::StartMRecAutoRefresh(const std::string& adUnitId) {
  Unit& u = UnitFor(AdFormat::MRec, adUnitId);
  u.autoRefresh = true;
  // Arms the timer only for a loaded creative with no load or refresh pending, so repeated calls
  // do not push a waiting refresh back. In the other cases Complete arms it when a load ends.
  if (const AdUnitConfig* cfg = Configured(u.format, u.id);
      cfg && u.loaded && !u.loading && u.nextRefresh < 0)
    u.nextRefresh = Now() + cfg->refresh;
}

void LocalMediationSdk::StopMRecAutoRefresh(const std::string& adUnitId) {
  Unit& u = UnitFor(AdFormat::MRec, adUnitId);
  u.autoRefresh = false;
  // Cancels the waiting refresh. A load already under way still finishes, but Complete arms no
  // further one while autoRefresh is off.
  u.nextRefresh = -1;
}

void LocalMediationSdk::LoadMRec(const std::string& adUnitId) {
  Unit& u = UnitFor(AdFormat::MRec, adUnitId);
  // Before CreateMRec the request is dropped without a notification.
  if (u.created) StartLoad(u);
}

void LocalMediationSdk::ShowMRec(const std::string& adUnitId) {
  UnitFor(AdFormat::MRec, adUnitId).wantVisible = true;
}
void LocalMediationSdk::HideMRec(const std::string& adUnitId) {
  UnitFor(AdFormat::MRec, adUnitId).wantVisible = false;
}

// ---------------------------------------------------------------- interstitial and rewarded

void LocalMediationSdk::LoadInterstitial(const std::string& adUnitId) {
  StartLoad(UnitFor(AdFormat::Interstitial, adUnitId));
}
void LocalMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
  StartLoad(UnitFor(AdFormat::Rewarded, adUnitId));
}

// Turns false as soon as the ad goes on the stage, not when it closes.
bool LocalMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
  const Unit* u = FindUnit(AdFormat::Interstitial, adUnitId);
  return u && u->loaded;
}
bool LocalMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
  const Unit* u = FindUnit(AdFormat::Rewarded, adUnitId);
  return u && u->loaded;
}

void LocalMediationSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  ShowFullscreen(AdFormat::Interstitial, adUnitId, placement);
}
void LocalMediationSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  ShowFullscreen(AdFormat::Rewarded, adUnitId, placement);
}

// Results reach the caller through the queue, never at once. Only a successful showing uses up the
// ad: after AlreadyShowing it stays loaded and can be shown again later.
void LocalMediationSdk::ShowFullscreen(AdFormat format, const std::string& id, const std::string& placement) {
  Unit* u = units_.count({format, id}) ? &units_.at({format, id}) : nullptr;
  // These failures are queued without an impression id, so OnDisplayFailed for some other showing
  // does not remove them.
  auto fail = [&](AdErrorCode code, std::string message, AdInfo info) {
    info.placement = placement;
    Queue([this, format, id, e = AdError{code, std::move(message)}, info] {
      Events(format).displayFailed.Invoke(id, e, info);
    });
  };
  if (!u || !u->loaded) {
    fail(AdErrorCode::NotReady, "the ad is not loaded", AdInfo{id, AdFormatLabel(format), "", "", 0});
    return;
  }
  const AdUnitConfig* cfg = Configured(format, id);
  if (!cfg) {  // the settings changed since the load
    fail(AdErrorCode::InvalidAdUnit, "'" + id + "' is no longer a unit of this account", u->info);
    return;
  }
  const std::optional<std::uint64_t> impression = stage_.Show(AdNetwork::Mediation, format, id, *cfg, Now());
  if (!impression) {
    fail(AdErrorCode::AlreadyShowing, "another full-screen ad is showing", u->info);
    return;
  }
  // From here the next ad of this unit can be loaded while this one is still on screen.
  u->loaded = false;
  AdInfo info = u->info;
  info.placement = placement;
  // Keeps its own copy of the info, since a load finishing during the showing overwrites the
  // unit's.
  onScreen_ = OnScreen{*impression, format, info};
  // Both notifications carry the impression id, so that OnDisplayFailed can withdraw them while
  // they are still queued.
  Queue([this, format, id, info] { Events(format).displayed.Invoke(id, info); }, *impression);
  Queue([this, format, id, info] { Events(format).revenuePaid.Invoke(id, info); }, *impression);
}

// ---------------------------------------------------------------- frame

void LocalMediationSdk::Update() {
  const double now = Now();
  if (initDue_ >= 0 && initDue_ <= now + kEpsilon) {
    initDue_ = -1;
    initialized_ = true;
    Queue([this] { sdkInitialized.Invoke(); });
  }

  // Gathered and sorted before completing, because the order of completion decides both who gets
  // which random draw and the order of notifications. The map's own order is by format and id. Two
  // loads due at 3.0 with seq 4 and 5 complete in that order.
  std::vector<Unit*> due;
  for (auto& [key, u] : units_)
    if (u.loading && u.due <= now + kEpsilon) due.push_back(&u);
  std::sort(due.begin(), due.end(), [](const Unit* a, const Unit* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });
  for (Unit* u : due) Complete(*u);

  for (auto& [key, u] : units_) {
    if (IsFullscreen(u.format)) continue;
    // A refresh that falls due during another load waits for it to finish.
    if (u.nextRefresh >= 0 && u.nextRefresh <= now + kEpsilon && !u.loading) {
      // Cleared first so the refresh starts once; Complete arms the next. Due loads were handled
      // above, so this one ends in a later Update even with no latency.
      u.nextRefresh = -1;
      StartLoad(u);
    }
    // Reports revenue once per creative, and not before it can be seen. For a creative loaded in
    // this same Update, the loaded notification is already queued ahead of it.
    if (u.created && u.wantVisible && u.loaded && !u.impressed) {
      u.impressed = true;
      Queue([this, format = u.format, id = u.id, info = u.info] {
        ViewEvents(format).revenuePaid.Invoke(id, info);
      });
    }
  }

  if (onScreen_ && onScreen_->format == AdFormat::Rewarded) {
    const std::optional<FullscreenAdView> v = stage_.View(now);
    // The id check skips an ad that another network put on the stage. MarkRewardEarned succeeds
    // once per showing, so the reward is queued once, and it is delivered at the end of this
    // Update.
    if (v && v->impression == onScreen_->impression && v->rewardDue() &&
        stage_.MarkRewardEarned(v->impression))
      OnRewardEarned(*v);
  }

  // The queue is emptied before delivery, so a listener that calls back into the SDK adds to a
  // fresh queue, delivered in the next Update. Looping over queue_ itself would break when such a
  // call made it grow.
  for (Queued& q : std::exchange(queue_, {})) q.deliver();
}

void LocalMediationSdk::Queue(std::function<void()> deliver, std::uint64_t impression) {
  queue_.push_back({impression, std::move(deliver)});
}

MediationSdk::FullscreenNotifications& LocalMediationSdk::Events(AdFormat format) {
  if (format == AdFormat::Rewarded) return rewarded;
  return interstitial;
}

// Formats other than MRec resolve to the banner's set, so callers test IsFullscreen first.
MediationSdk::AdViewNotifications& LocalMediationSdk::ViewEvents(AdFormat format) {
  return format == AdFormat::MRec ? mrec : banner;
}

// ---------------------------------------------------------------- service side

bool LocalMediationSdk::IsLoaded(AdFormat format) const {
  return std::any_of(units_.begin(), units_.end(), [format](const auto& e) {
    const Unit& u = e.second;
    return u.format == format && u.loaded && (IsFullscreen(format) || u.created);
  });
}

bool LocalMediationSdk::IsShowing(AdFormat format) const {
  if (IsFullscreen(format)) return onScreen_ && onScreen_->format == format;
  return ViewState(format).visible;
}

// With several created units the first visible one in id order wins. If none is visible the last
// created one is returned, and with none created the defaults, where `created` is false.
AdViewState LocalMediationSdk::ViewState(AdFormat format) const {
  AdViewState state;
  for (const auto& [key, u] : units_) {
    if (u.format != format || !u.created) continue;
    state = {u.id, true, u.wantVisible && u.loaded, u.position, u.background};
    if (state.visible) break;
  }
  return state;
}

void LocalMediationSdk::OnClosed(const FullscreenAdView& ad) {
  // Ignores an ad that is not this SDK's current showing, such as one from the other network.
  if (!onScreen_ || onScreen_->impression != ad.impression) return;
  // Cleared at once, so IsShowing is already false before listeners hear of the close. If the ad
  // closes before its displayed notification went out, that one still comes first.
  const OnScreen shown = *std::exchange(onScreen_, std::nullopt);
  Queue([this, shown] { Events(shown.format).hidden.Invoke(shown.info.adUnitId, shown.info); });
}

void LocalMediationSdk::OnRewardEarned(const FullscreenAdView& ad) {
  if (!onScreen_ || onScreen_->impression != ad.impression) return;
  // The label and amount are those in the settings when the reward is earned, not when the ad was
  // loaded.
  const AdUnitConfig& cfg = config_.mediation.rewarded;
  Queue(
      [this, info = onScreen_->info, reward = AdReward{cfg.rewardLabel, cfg.rewardAmount}] {
        rewarded.receivedReward.Invoke(info.adUnitId, reward, info);
      },
      ad.impression);
}

void LocalMediationSdk::OnDisplayFailed(const FullscreenAdView& ad) {
  if (!onScreen_ || onScreen_->impression != ad.impression) return;
  const OnScreen shown = *std::exchange(onScreen_, std::nullopt);
  // What this showing had not yet reported never happened.
  std::erase_if(queue_, [&](const Queued& q) { return q.impression == ad.impression; });
  // Queued after the withdrawal and without an impression id, so it is the one notification left
  // for a showing that had reported nothing yet.
  Queue([this, shown] {
    Events(shown.format)
        .displayFailed.Invoke(shown.info.adUnitId,
                              AdError{AdErrorCode::DisplayFailed, "the ad failed to display"}, shown.info);
  });
}

// Changes a copy, so the stored info keeps the configured revenue for later notifications. With no
// matching ad on screen nothing is queued.
void LocalMediationSdk::OnRevenue(AdFormat format, double usd) {
  if (IsFullscreen(format)) {
    if (!onScreen_ || onScreen_->format != format) return;
    AdInfo info = onScreen_->info;
    info.revenue = usd;
    Queue([this, format, info] { Events(format).revenuePaid.Invoke(info.adUnitId, info); },
          onScreen_->impression);
    return;
  }
  // Only the first drawn unit in id order reports, even if several are visible.
  for (const auto& [key, u] : units_) {
    if (u.format != format || !u.created || !u.wantVisible || !u.loaded) continue;
    AdInfo info = u.info;
    info.revenue = usd;
    Queue([this, format, info] { ViewEvents(format).revenuePaid.Invoke(info.adUnitId, info); });
    return;
  }
}

// Picks the ad by the same tests as OnRevenue, so both speak of the same unit.
void LocalMediationSdk::OnClicked(AdFormat format) {
  if (IsFullscreen(format)) {
    if (!onScreen_ || onScreen_->format != format) return;
    Queue([this, format, info = onScreen_->info] { Events(format).clicked.Invoke(info.adUnitId, info); },
          onScreen_->impression);
    return;
  }
  for (const auto& [key, u] : units_) {
    if (u.format != format || !u.created || !u.wantVisible || !u.loaded) continue;
    Queue([this, format, info = u.info] { ViewEvents(format).clicked.Invoke(info.adUnitId, info); });
    return;
  }
}

// The random generator and the load counter run on, so draws after a reset continue the sequence
// instead of repeating it. The stage is not touched here; with onScreen_ empty, a later close of
// the old ad is ignored.
void LocalMediationSdk::Reset() {
  units_.clear();
  queue_.clear();
  onScreen_.reset();
  initialized_ = false;
  initDue_ = -1;
  sdkKey_.clear();
  sdkInitialized.Clear();
  for (AdViewNotifications* v : {&banner, &mrec}) {
    v->loaded.Clear();
    v->loadFailed.Clear();
    v->clicked.Clear();
    v->revenuePaid.Clear();
    v->expanded.Clear();
    v->collapsed.Clear();
  }
  // The casts give both pointers the one type a braced list needs. receivedReward exists only on
  // the rewarded set and is cleared separately below.
  for (FullscreenNotifications* f : {static_cast<FullscreenNotifications*>(&interstitial),
                                     static_cast<FullscreenNotifications*>(&rewarded)}) {
    f->loaded.Clear();
    f->loadFailed.Clear();
    f->displayed.Clear();
    f->displayFailed.Clear();
    f->clicked.Clear();
    f->hidden.Clear();
    f->revenuePaid.Clear();
  }
  rewarded.receivedReward.Clear();
}

}  // namespace zv
