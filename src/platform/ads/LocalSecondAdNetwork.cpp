// The local second network. Its state sits in a Core behind one mutex, shared with the ad
// objects the game owns (they hold it weakly, so an ad that outlives the network does nothing).
// Rule that keeps the locking simple: no ad object's destructor ever takes the Core's mutex,
// so dropping a reference while the mutex is held is always safe.
#include "platform/ads/LocalSecondAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "platform/ads/LoadOutcome.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace zv {
namespace {

// Tolerance for due times, so that a latency of n frames lands on the n-th frame.
constexpr double kEpsilon = 1e-9;
// Keeps this network's draws apart from the game's generator and the mediation SDK's.
constexpr std::uint64_t kStream = 0x7365636f6e64ULL;

// An ad moves from New to Loading, then to Loaded or Failed, and from Loaded to Shown; Destroy can
// end any of these. Nothing leads back to New, which is why one object loads at most once.
enum class Phase { New, Loading, Loaded, Shown, Failed, Destroyed };
enum class Event { Loaded, FailedToLoad, Shown, Impression, Paid, FailedToShow, Closed };

// What the network knows of one ad object; guarded by the Core's mutex.
struct LocalAdState {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  Phase phase = Phase::New;
  std::uint64_t impression = 0;
  // Weak because the Core holds strong references to ads in its loads and outbox; a strong one
  // here would close a cycle that keeps both alive.
  std::weak_ptr<LocalSecondAdNetwork::Core> core;
};

}  // namespace

struct LocalSecondAdNetwork::Core {
  Core(const AdConfig& c, AdStage& s, std::uint64_t seed) : config(c), stage(s), random(seed) {}

  struct Load {
    double due;
    // Breaks ties between loads due at the same time, so they finish in the order they were
    // started.
    std::uint64_t seq;
    std::shared_ptr<SecondNetworkAd> ad;
    // The shared_ptr beside it keeps this pointer valid for as long as the entry exists.
    LocalAdState* state;               // inside *ad
    AppOpenLoadCompletion completion;  // app-open loads only
  };
  struct Job {
    // Lets OnDisplayFailed withdraw the queued reports of one showing.
    std::uint64_t impression;  // 0 when not tied to a showing
    std::function<void()> run;
  };
  struct Known {
    std::weak_ptr<SecondNetworkAd> ad;
    LocalAdState* state;  // valid while ad is alive
  };

  std::mutex mutex;
  const AdConfig& config;
  AdStage& stage;
  Random random;
  double now = 0;
  std::map<AdFormat, FillMode> fill;
  RequestConfiguration requestConfig;
  bool pauseOnBackground = false;
  bool initialized = false;
  // Negative while no initialisation is pending; otherwise the time at which it completes.
  double initDue = -1;
  std::vector<InitializationCompletion> initWaiting;
  std::vector<Load> loads;
  // Notifications queue here instead of running at once, because handlers may call back into the
  // network and the mutex is not recursive. Update empties it.
  std::vector<Job> outbox;
  std::vector<Known> ads;
  std::shared_ptr<SecondNetworkAd> onScreen;
  // Points inside *onScreen, so the two are set and cleared together.
  LocalAdState* onScreenState = nullptr;
  std::uint64_t seq = 0;

  // Everything below runs with the mutex held.
  const AdUnitConfig* Configured(AdFormat format, const std::string& id) const {
    // Refused before any comparison, so an empty id cannot match a unit whose configured id is
    // also empty.
    if (id.empty()) return nullptr;
    if (format == AdFormat::AppOpen)
      return id == config.second.appOpen.id || id == config.second.appOpenIosId ? &config.second.appOpen
                                                                                : nullptr;
    return id == config.second.interstitial.id ? &config.second.interstitial : nullptr;
  }

  AdValue Value(double usd) const {
    // The amount is carried in millionths: 0.0125 becomes 12500. Rounding rather than truncating
    // keeps a product that lands just under a whole number from losing one.
    return AdValue{config.second.currency, static_cast<std::int64_t>(std::llround(usd * 1e6))};
  }

  void Post(std::function<void()> run, std::uint64_t impression = 0) {
    outbox.push_back({impression, std::move(run)});
  }

  // Queues one event for an ad. The job holds a strong reference, so the ad lives until the job
  // has run or been dropped. Listeners are looked up at delivery, not here, so a Destroy in
  // between silences an event that is already queued.
  void Emit(std::shared_ptr<SecondNetworkAd> ad, AdFormat format, Event e, std::uint64_t impression = 0,
            AdError error = {}, AdValue value = {}) {
    Post(
        [ad = std::move(ad), format, e, error = std::move(error), value = std::move(value)] {
          // Impression and Paid belong to the shared base class, so they are handled before the
          // format picks a cast.
          if (e == Event::Impression) return ad->impressionRecorded.Invoke();
          if (e == Event::Paid) return ad->paid.Invoke(value);
          // The casts are unchecked and rely on format matching the real type, as the two places
          // that create ads ensure. Load results have no branch here because Finish answers
          // app-open loads through their completion.
          if (format == AdFormat::AppOpen) {
            auto& a = static_cast<AppOpenAd&>(*ad);
            if (e == Event::Shown) a.presented.Invoke();
            if (e == Event::Closed) a.dismissed.Invoke();
            if (e == Event::FailedToShow) a.failedToPresent.Invoke(error);
            return;
          }
          auto& a = static_cast<SecondInterstitialAd&>(*ad);
          if (e == Event::Loaded) a.loaded.Invoke();
          if (e == Event::FailedToLoad) a.failedToLoad.Invoke(error);
          if (e == Event::Shown) a.opening.Invoke();
          if (e == Event::Closed) a.closed.Invoke();
          if (e == Event::FailedToShow) a.failedToShow.Invoke(error);
        },
        impression);
  }

  void Remember(const std::shared_ptr<SecondNetworkAd>& ad, LocalAdState* state) {
    // Clearing out dead entries on each addition keeps the list from growing with every ad ever
    // created.
    std::erase_if(ads, [](const Known& k) { return k.ad.expired(); });
    ads.push_back({ad, state});
  }

  void StartLoad(std::shared_ptr<SecondNetworkAd> ad, LocalAdState& st, AppOpenLoadCompletion completion) {
    if (st.phase != Phase::New) return;
    st.phase = Phase::Loading;
    const AdUnitConfig* cfg = Configured(st.format, st.unitId);
    // An unknown unit gets no latency, so its load is due at once and its result is decided by the
    // next Update. With a latency of 0.5, a load started at 10.0 is due at 10.5.
    loads.push_back({now + (cfg ? cfg->latency : 0), ++seq, std::move(ad), &st, std::move(completion)});
  }

  void Finish(Load& load, bool online) {
    LocalAdState& st = *load.state;
    if (st.phase != Phase::Loading) return;  // destroyed meanwhile
    // The fill mode is looked up when the load finishes, so a SetFill made while it was pending
    // still applies. A format without an entry uses FillMode::Configured.
    const auto mode = fill.find(st.format);
    const std::optional<AdError> error =
        DecideLoad(Configured(st.format, st.unitId), st.unitId, st.format, online,
                   mode == fill.end() ? FillMode::Configured : mode->second, random);
    st.phase = error ? Phase::Failed : Phase::Loaded;
    if (st.format != AdFormat::AppOpen) {
      if (error) {
        Emit(load.ad, st.format, Event::FailedToLoad, 0, *error);
      } else {
        Emit(load.ad, st.format, Event::Loaded);
      }
      return;
    }
    // Without a completion nobody is told. The load held the only strong reference to an app-open
    // ad, so the ad goes away with it.
    if (!load.completion) return;
    if (error) {
      Post([done = std::move(load.completion), e = *error] { done(nullptr, e); });
    } else {
      Post([done = std::move(load.completion), ad = std::static_pointer_cast<AppOpenAd>(load.ad)] {
        done(ad, std::nullopt);
      });
    }
  }

  // Every refusal is answered with a queued FailedToShow and leaves the phase as it was, so an ad
  // turned away because another is showing stays Loaded and can be tried again. The phase becomes
  // Shown only once the stage has accepted the ad.
  void Show(std::shared_ptr<SecondNetworkAd> ad, LocalAdState& st) {
    if (st.phase != Phase::Loaded) {
      Emit(std::move(ad), st.format, Event::FailedToShow, 0,
           {AdErrorCode::NotReady,
            st.phase == Phase::Shown ? "the ad has already been shown" : "the ad is not loaded"});
      return;
    }
    const AdUnitConfig* unit = Configured(st.format, st.unitId);
    if (!unit) {  // the settings changed since the load
      Emit(std::move(ad), st.format, Event::FailedToShow, 0,
           {AdErrorCode::InvalidAdUnit, "'" + st.unitId + "' is no longer a unit of this account"});
      return;
    }
    const AdUnitConfig& cfg = *unit;
    const std::optional<std::uint64_t> impression =
        stage.Show(AdNetwork::Second, st.format, st.unitId, cfg, now);
    if (!impression) {
      Emit(std::move(ad), st.format, Event::FailedToShow, 0,
           {AdErrorCode::AlreadyShowing, "another full-screen ad is showing"});
      return;
    }
    st.phase = Phase::Shown;
    st.impression = *impression;
    onScreen = ad;
    onScreenState = &st;
    // All three reports carry the impression number, so they can still be withdrawn if the display
    // fails before they are delivered.
    Emit(ad, st.format, Event::Shown, *impression);
    Emit(ad, st.format, Event::Impression, *impression);
    Emit(std::move(ad), st.format, Event::Paid, *impression, {}, Value(cfg.revenue));
  }

  // Cancels a pending load but leaves onScreen alone: an ad destroyed while showing still counts
  // as showing until OnClosed, OnDisplayFailed or Reset.
  void Destroy(LocalAdState& st) {
    st.phase = Phase::Destroyed;
    std::erase_if(loads, [&](const Load& l) { return l.state == &st; });
  }

  // Matching on the impression number ignores stage events about any showing but the current one.
  // onScreen is tested first because onScreenState is null without it.
  bool OnScreen(const FullscreenAdView& ad) const {
    return onScreen && onScreenState->impression == ad.impression;
  }
};

namespace {

void ClearListeners(SecondInterstitialAd& ad) {
  ad.loaded.Clear();
  ad.failedToLoad.Clear();
  ad.opening.Clear();
  ad.closed.Clear();
  ad.failedToShow.Clear();
  ad.impressionRecorded.Clear();
  ad.paid.Clear();
}
void ClearListeners(AppOpenAd& ad) {
  ad.dismissed.Clear();
  ad.failedToPresent.Clear();
  ad.presented.Clear();
  ad.impressionRecorded.Clear();
  ad.paid.Clear();
}

// The ad object the game holds. Its calls lock the weak Core, then the Core's mutex, and pass the
// embedded state to the Core's methods. Instances must be owned by a shared_ptr, since Show and
// LoadAd queue strong references through shared_from_this.
template <class Base>
class LocalAd : public Base, public std::enable_shared_from_this<LocalAd<Base>> {
 public:
  LocalAd(std::weak_ptr<LocalSecondAdNetwork::Core> core, AdFormat format, std::string unitId) {
    state.core = std::move(core);
    state.format = format;
    state.unitId = std::move(unitId);
  }
  // Read without the mutex, which works because the id is set only in the constructor.
  const std::string& unitId() const override { return state.unitId; }
  void Show() override {
    // This local reference is declared before the guard, so the Core and its mutex outlive the
    // unlock even if the network goes away meanwhile.
    if (auto core = state.core.lock()) {
      std::lock_guard lock(core->mutex);
      core->Show(this->shared_from_this(), state);
    }
  }
  void Destroy() override {
    if (auto core = state.core.lock()) {
      std::lock_guard lock(core->mutex);
      core->Destroy(state);
    }
    // Runs even when the network is gone. Notifications have their own lock, so the Core's mutex
    // is not needed.
    ClearListeners(*this);
  }

  LocalAdState state;
};

class LocalInterstitialAd final : public LocalAd<SecondInterstitialAd> {
 public:
  using LocalAd::LocalAd;
  void LoadAd(const AdRequest& /*request*/) override {
    if (auto core = state.core.lock()) {
      std::lock_guard lock(core->mutex);
      core->StartLoad(shared_from_this(), state, {});
    }
  }
  bool IsLoaded() const override {
    auto core = state.core.lock();
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    return state.phase == Phase::Loaded;
  }
};

using LocalAppOpenAd = LocalAd<AppOpenAd>;

}  // namespace

// ---------------------------------------------------------------- lifetime

LocalSecondAdNetwork::LocalSecondAdNetwork(Engine& engine, AdStage& stage, const AdConfig& config)
    : engine_(engine), core_(std::make_shared<Core>(config, stage, engine.config().seed ^ kStream)) {
  // Sets the clock before the first frame, so loads and initialisation started early are timed
  // from now rather than from zero.
  core_->now = engine.unscaledTime();
}

LocalSecondAdNetwork::~LocalSecondAdNetwork() = default;

// Catching here keeps one failing handler from stopping the jobs queued behind it.
void LocalSecondAdNetwork::RunJob(std::function<void()> job) {
  try {
    job();
  } catch (const std::exception& e) {
    Log::Error(std::string("Second ad network: a notification handler failed: ") + e.what());
  }
}

// Must be called without the Core's mutex: the main thread blocks here until the handlers finish,
// and a handler calling back into the network would wait for that mutex forever.
void LocalSecondAdNetwork::Deliver(std::vector<std::function<void()>> jobs) {
  for (auto& j : jobs) worker_.Post([job = std::move(j)]() mutable { RunJob(std::move(job)); });
  worker_.WaitIdle();
}

std::thread::id LocalSecondAdNetwork::deliveryThread() const { return worker_.thread(); }

// ---------------------------------------------------------------- the game's side

void LocalSecondAdNetwork::SetiOSAppPauseOnBackground(bool pause) {
  std::lock_guard lock(core_->mutex);
  core_->pauseOnBackground = pause;
}

void LocalSecondAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  std::lock_guard lock(core_->mutex);
  core_->requestConfig = configuration;
}

RequestConfiguration LocalSecondAdNetwork::GetRequestConfiguration() const {
  std::lock_guard lock(core_->mutex);
  return core_->requestConfig;
}

// Calls made while initialisation is pending join the waiting list without moving the due time:
// with a latency of 0.5, a call at 2.0 sets 2.5 and another at 2.2 leaves it there. Once
// initialised, a call is answered by the next Update.
void LocalSecondAdNetwork::Initialize(InitializationCompletion completion) {
  std::lock_guard lock(core_->mutex);
  Core& c = *core_;
  if (c.initialized) {
    if (completion)
      c.Post([done = std::move(completion)] { done(InitializationStatus{{"Local test ads"}}); });
    return;
  }
  if (completion) c.initWaiting.push_back(std::move(completion));
  if (c.initDue < 0) c.initDue = c.now + c.config.second.initLatency;
}

std::shared_ptr<SecondInterstitialAd> LocalSecondAdNetwork::CreateInterstitialAd(const std::string& unitId) {
  auto ad = std::make_shared<LocalInterstitialAd>(core_, AdFormat::Interstitial, unitId);
  std::lock_guard lock(core_->mutex);
  core_->Remember(ad, &ad->state);
  return ad;
}

void LocalSecondAdNetwork::LoadAppOpenAd(const std::string& unitId, ScreenOrientation /*orientation*/,
                                         const AdRequest& /*request*/, AppOpenLoadCompletion completion) {
  auto ad = std::make_shared<LocalAppOpenAd>(core_, AdFormat::AppOpen, unitId);
  std::lock_guard lock(core_->mutex);
  core_->Remember(ad, &ad->state);
  // From here the load entry holds the only lasting strong reference, until the completion
  // receives the ad.
  core_->StartLoad(ad, ad->state, std::move(completion));
}

void LocalSecondAdNetwork::OpenAdInspector(InspectorCompletion completion) {
  std::string line = "Ad inspector (local test ads): test devices";
  {
    std::lock_guard lock(core_->mutex);
    const RequestConfiguration& rc = core_->requestConfig;
    if (rc.testDeviceIds.empty()) line += " none";
    // The first id follows a space and later ones a comma, giving "test devices A, B".
    for (std::size_t i = 0; i < rc.testDeviceIds.size(); ++i) line += (i ? ", " : " ") + rc.testDeviceIds[i];
    line += "; child-directed tag " + std::to_string(static_cast<int>(rc.tagForChildDirectedTreatment));
    line += std::string("; ") + (core_->initialized ? "initialised" : "not initialised");
    if (completion) core_->Post([done = std::move(completion)] { done(std::nullopt); });
  }
  Log::Info(line);
}

void LocalSecondAdNetwork::RunOnMainThread(std::function<void()> work) {
  // Calling an empty std::function would throw, so it is never queued.
  if (!work) return;
  std::lock_guard lock(mainMutex_);
  mainWork_.push_back(std::move(work));
}

// ---------------------------------------------------------------- frame

void LocalSecondAdNetwork::RunMainThreadWork() {
  {
    std::lock_guard lock(core_->mutex);
    // Refreshed before the posted work runs, so loads which that work starts are timed from this
    // frame.
    core_->now = engine_.unscaledTime();
  }
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mainMutex_);
    // Taking the whole list and releasing the lock lets the work call RunOnMainThread itself; what
    // it adds waits for the next frame.
    work.swap(mainWork_);
  }
  for (auto& w : work) w();
}

// Completes initialisation, finishes due loads and empties the outbox under the mutex, then
// delivers after releasing it.
void LocalSecondAdNetwork::Update() {
  std::vector<std::function<void()>> jobs;
  std::vector<Core::Load> finished;
  {
    std::lock_guard lock(core_->mutex);
    Core& c = *core_;
    c.now = engine_.unscaledTime();
    if (c.initDue >= 0 && c.initDue <= c.now + kEpsilon) {
      c.initDue = -1;
      c.initialized = true;
      for (auto& done : std::exchange(c.initWaiting, {}))
        c.Post([done = std::move(done)] { done(InitializationStatus{{"Local test ads"}}); });
    }
    // Moves due loads to the back, where they can be taken off in one piece, and keeps the waiting
    // ones in order.
    const auto split = std::stable_partition(c.loads.begin(), c.loads.end(),
                                             [&](const Core::Load& l) { return l.due > c.now + kEpsilon; });
    finished.assign(std::make_move_iterator(split), std::make_move_iterator(c.loads.end()));
    c.loads.erase(split, c.loads.end());
    // Finish passes the shared random generator to each decision, so a fixed order is needed for
    // the same seed to give the same results.
    std::sort(finished.begin(), finished.end(), [](const Core::Load& a, const Core::Load& b) {
      return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    const bool online = engine_.application().internetReachable();
    for (Core::Load& l : finished) c.Finish(l, online);
    // Emptied after the loads finish, so their results go out this frame. Whatever handlers queue
    // during delivery waits for the next Update.
    for (Core::Job& j : std::exchange(c.outbox, {})) jobs.push_back(std::move(j.run));
  }
  if (!jobs.empty()) Deliver(std::move(jobs));
}

// ---------------------------------------------------------------- service side

void LocalSecondAdNetwork::SetFill(AdFormat format, FillMode mode) {
  std::lock_guard lock(core_->mutex);
  core_->fill[format] = mode;
}

bool LocalSecondAdNetwork::IsLoaded(AdFormat format) const {
  std::lock_guard lock(core_->mutex);
  // Locking the weak pointer first is what makes k.state valid to read, and it holds the ad during
  // the check.
  for (const Core::Known& k : core_->ads)
    if (auto ad = k.ad.lock(); ad && k.state->format == format && k.state->phase == Phase::Loaded)
      return true;
  return false;
}

bool LocalSecondAdNetwork::IsShowing(AdFormat format) const {
  std::lock_guard lock(core_->mutex);
  return core_->onScreen && core_->onScreenState->format == format;
}

void LocalSecondAdNetwork::OnClosed(const FullscreenAdView& ad) {
  std::lock_guard lock(core_->mutex);
  Core& c = *core_;
  if (!c.OnScreen(ad)) return;
  // The strong reference passes from onScreen to the queued job, so the state inside the ad stays
  // readable for this call.
  c.Emit(std::exchange(c.onScreen, nullptr), c.onScreenState->format, Event::Closed, ad.impression);
  c.onScreenState = nullptr;
}

// Withdraws the undelivered reports of this showing, then queues the failure. If a show and its
// failure fall between two Updates, the game hears only FailedToShow; reports already delivered
// stand.
void LocalSecondAdNetwork::OnDisplayFailed(const FullscreenAdView& ad) {
  std::lock_guard lock(core_->mutex);
  Core& c = *core_;
  if (!c.OnScreen(ad)) return;
  // What this showing had not yet reported never happened.
  std::erase_if(c.outbox, [&](const Core::Job& j) { return j.impression == ad.impression; });
  c.Emit(std::exchange(c.onScreen, nullptr), c.onScreenState->format, Event::FailedToShow, 0,
         {AdErrorCode::DisplayFailed, "the ad failed to display"});
  c.onScreenState = nullptr;
}

// Queues a further Paid event for the ad on screen, in addition to the one posted by Show, and
// does nothing if this network shows no ad of that format.
void LocalSecondAdNetwork::OnRevenue(AdFormat format, double usd) {
  std::lock_guard lock(core_->mutex);
  Core& c = *core_;
  if (!c.onScreen || c.onScreenState->format != format) return;
  c.Emit(c.onScreen, format, Event::Paid, c.onScreenState->impression, {}, c.Value(usd));
}

// Drops pending completions and posted work without calling them. Everything is swapped into
// locals, so captured objects are destroyed after the locks are released and their destructors may
// call back here. Fill modes, the clock, the random generator and seq carry on unchanged.
void LocalSecondAdNetwork::Reset() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mainMutex_);
    work.swap(mainWork_);
  }
  std::vector<Core::Load> loads;
  std::vector<Core::Job> outbox;
  std::vector<InitializationCompletion> waiting;
  std::shared_ptr<SecondNetworkAd> onScreen;
  {
    std::lock_guard lock(core_->mutex);
    Core& c = *core_;
    loads.swap(c.loads);
    outbox.swap(c.outbox);
    waiting.swap(c.initWaiting);
    onScreen = std::exchange(c.onScreen, nullptr);
    c.onScreenState = nullptr;
    // Ads the game still holds are forgotten too, so IsLoaded no longer counts them.
    c.ads.clear();
    c.initialized = false;
    c.initDue = -1;
    c.requestConfig = {};
    c.pauseOnBackground = false;
  }
}

}  // namespace zv
