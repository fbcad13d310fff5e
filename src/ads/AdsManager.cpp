// The mediation ad flows: start-up and the banner/MRec switches, interstitial pacing with the
// second network as fallback, the frame-counted rewarded wait, and the revenue report.
#include "ads/AdsManager.h"

#include <charconv>
#include <exception>
#include <utility>
#include <vector>

#include "ads/AppsFlyerObjectScript.h"
#include "ads/GoogleAdMobController.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Log.h"
#include "platform/present/Button.h"
#include "platform/services/Services.h"
#include "services/HandleFireBase.h"
#include "storage/AppFlags.h"
#include "storage/UtilGame.h"

namespace zv {
namespace {

// How long the rewarded wait counts down, in seconds of fixed steps (one step per frame).
constexpr float kWaitSeconds = 5.0f;
// The resume interstitial shows this long (game time) after its overlay appears.
constexpr float kResumeDelay = 0.5f;

// A number in the shortest text that reads back as the same value ("5", "4.98", "0.0012").
template <class T>
std::string DefaultNumber(T value) {
  // Enough for both types used here: the shortest form of a double needs at most 24 characters.
  // to_chars writes no terminating zero, so the string is built from the returned end pointer.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// May be null, so callers test the result before using it.
AppFlags* Root() { return AppFlags::Current(); }

// Switches isShowAoA off around a full-screen ad and on again after it. Without an AppFlags
// instance the request is dropped.
void SetShowAoA(bool allowed) {
  if (AppFlags* root = Root()) root->isShowAoA = allowed;
}

void LogAnalytics(const std::string& eventName) {
  if (HandleFireBase* analytics = HandleFireBase::Instance.get()) analytics->LogEventWithString(eventName);
}

}  // namespace

MediationSdk& AdsManager::Sdk() const { return engine().System<AdServices>().mediation(); }

// ---------------------------------------------------------------- start-up

void AdsManager::OnCreate() {
  // Instance is settled by this call, so the test below can tell the registered object from a
  // duplicate. A duplicate leaves with its unit ids still empty.
  CreateSurviving();
  if (Instance.get() != this) return;
  const MediationConfig& units = engine().System<AdServices>().config().mediation;
  Max_banner = units.banner.id;
  Max_Instertitial = units.interstitial.id;
  Max_VideoReward = units.rewarded.id;
  MRecAdUnitId = units.mrec.id;
}

void AdsManager::OnStart() {
  // A duplicate waiting for its end-of-frame removal still starts: the SDK starts once.
  if (Instance.get() != this) return;
  countLoadIntertitical = 0;
  MediationSdk& sdk = Sdk();
  // Subscribed before InitializeSdk, so the completion notice cannot be missed. The key also has
  // to be set before initialisation starts. The ad units wait for OnSdkInitialized.
  sdk.sdkInitialized.Add(*this, &AdsManager::OnSdkInitialized);
  sdk.SetSdkKey(MaxSdkKey);
  sdk.InitializeSdk();
  if (Button* close = btn_X_ads.get()) {
    // The listener belongs to the button and may outlive this component, so it holds a Ref and
    // checks it on each click instead of capturing a raw pointer.
    const Ref<AdsManager> self = this;
    close->AddListener([self] {
      if (AdsManager* ads = self.get()) ads->OnCloseLoadingAds();
    });
  }
  engine().System<AppLifecycle>().focusChanged.Add(*this, &AdsManager::OnApplicationFocus);
}

// Works only while the overlay is really visible: a click arriving when it or a parent is inactive
// must not stop a wait. The wait is stopped first, then the overlay is hidden; the SDK load
// already requested is not cancelled.
void AdsManager::OnCloseLoadingAds() {
  SceneObject* overlay = _loadingAds.get();
  if (!overlay || !overlay->activeInHierarchy()) return;
  StopLoadingAds();
  overlay->SetActive(false);
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && engine().application().platform() == Platform::Android) Log::Error("FOCUS");
}

// Runs once the SDK reports itself ready. Each call below subscribes this object to one ad format
// and then creates or loads its unit, so none of them belongs in OnStart.
void AdsManager::OnSdkInitialized() {
  Log::Info("MAX SDK Initialized");
  InitializeBannerAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeMRecAds();
}

void AdsManager::InitializeBannerAds() {
  MediationSdk& sdk = Sdk();
  // Handlers go on before the banner is created, so the result of its first load is already
  // listened for.
  sdk.banner.loaded.Add(*this, &AdsManager::OnBannerAdLoadedEvent);
  sdk.banner.loadFailed.Add(*this, &AdsManager::OnBannerAdFailedEvent);
  sdk.banner.clicked.Add(*this, &AdsManager::OnBannerAdClickedEvent);
  sdk.banner.revenuePaid.Add(*this, &AdsManager::OnBannerAdRevenuePaidEvent);
  sdk.CreateBanner(Max_banner, AdViewPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(Max_banner, Color::Black());
}

void AdsManager::InitializeMRecAds() {
  MediationSdk& sdk = Sdk();
  sdk.CreateMRec(MRecAdUnitId, AdViewPosition::BottomCenter);
  sdk.mrec.loaded.Add(*this, &AdsManager::OnMRecAdLoadedEvent);
  sdk.mrec.loadFailed.Add(*this, &AdsManager::OnMRecAdLoadFailedEvent);
  sdk.mrec.clicked.Add(*this, &AdsManager::OnMRecAdClickedEvent);
  sdk.mrec.revenuePaid.Add(*this, &AdsManager::OnMRecAdRevenuePaidEvent);
  sdk.mrec.expanded.Add(*this, &AdsManager::OnMRecAdExpandedEvent);
  sdk.mrec.collapsed.Add(*this, &AdsManager::OnMRecAdCollapsedEvent);
  sdk.StartMRecAutoRefresh(MRecAdUnitId);
  // The load comes last, after the handlers are attached, so that its outcome and any revenue
  // reach them.
  sdk.LoadMRec(MRecAdUnitId);
}

// ---------------------------------------------------------------- banner and MRec

void AdsManager::showBanner() {
  if (!AppFlags::ShowAds()) return;
  Sdk().ShowBanner(Max_banner);
  // Offline the SDK would show an empty frame: take it away again at once.
  if (!UtilGame::IsConnectionNetwork()) Sdk().HideBanner(Max_banner);
}

void AdsManager::HideBanner() { Sdk().HideBanner(Max_banner); }

void AdsManager::ShowMRec() {
  if (AppFlags::ShowAds()) Sdk().ShowMRec(MRecAdUnitId);
}

void AdsManager::HideMRec() { Sdk().HideMRec(MRecAdUnitId); }

void AdsManager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) { Log::Info("Banner ad loaded"); }

void AdsManager::OnBannerAdFailedEvent(const std::string&, const AdError& error) {
  Log::Info(std::string("Banner ad failed to load with error code: ") + error.codeName());
}

void AdsManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) { Log::Info("Banner ad clicked"); }

void AdsManager::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  Log::Info("Banner ad revenue paid");
  // Each format's revenue handler ends in the same report, so a change to the reported fields is
  // made once, in OnAdRevenuePaidEvent.
  OnAdRevenuePaidEvent(adUnitId, adInfo);
}

void AdsManager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {}
void AdsManager::OnMRecAdLoadFailedEvent(const std::string&, const AdError&) {}
void AdsManager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {}
void AdsManager::OnMRecAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  OnAdRevenuePaidEvent(adUnitId, adInfo);
}
void AdsManager::OnMRecAdExpandedEvent(const std::string&, const AdInfo&) {}
void AdsManager::OnMRecAdCollapsedEvent(const std::string&, const AdInfo&) {}

// ---------------------------------------------------------------- interstitials

void AdsManager::InitializeInterstitialAds() {
  MediationSdk& sdk = Sdk();
  sdk.interstitial.loaded.Add(*this, &AdsManager::OnInterstitialLoadedEvent);
  sdk.interstitial.loadFailed.Add(*this, &AdsManager::OnInterstitialFailedEvent);
  sdk.interstitial.displayFailed.Add(*this, &AdsManager::InterstitialFailedToDisplayEvent);
  sdk.interstitial.hidden.Add(*this, &AdsManager::OnInterstitialDismissedEvent);
  sdk.interstitial.revenuePaid.Add(*this, &AdsManager::OnInterstitialRevenuePaidEvent);
  // First load, requested after subscribing so that a failure is counted and retried by
  // OnInterstitialFailedEvent.
  LoadInterstitial();
}

void AdsManager::LoadInter() { LoadInterstitial(); }

void AdsManager::LoadInterstitial() { Sdk().LoadInterstitial(Max_Instertitial); }

// The order of the tests matters. Ads switched off ends the call at once; readiness is tested
// next, so the second network is tried without isCapInter being read here; the cap then decides
// about a ready mediation ad. A closed cap leaves that ad loaded for a later call.
void AdsManager::showIntertital() {
  if (!AppFlags::ShowAds()) return;
  if (!Sdk().IsInterstitialReady(Max_Instertitial)) {
    if (GoogleAdMobController* second = GoogleAdMobController::Instance.get()) second->ShowInterstitialAd();
    LoadInterstitial();
    return;
  }
  AppFlags* root = Root();
  if (!root || !root->isCapInter) return;
  AppsFlyerObjectScript::AppsFlyer_InTersEvent_LogicGame("inter_logic");
  AppsFlyerObjectScript::AppsFlyer_InTersEvent_Success("inter_success");
  // Turned off before the ad goes up; OnInterstitialDismissedEvent turns it on again once the ad
  // is closed.
  root->isShowAoA = false;
  Sdk().ShowInterstitial(Max_Instertitial);
}

void AdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) { countLoadIntertitical = 0; }

void AdsManager::OnInterstitialFailedEvent(const std::string&, const AdError&) {
  // Allows one automatic retry. The first failure makes the count 1 and loads again; a second in a
  // row makes it 2 and stops, which keeps a lasting failure from looping. A successful load resets
  // the count to 0. Until then, new loads come from LoadInter or from the show calls that find
  // nothing ready.
  ++countLoadIntertitical;
  if (countLoadIntertitical <= 1) LoadInterstitial();
}

void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  // No dismissal can be counted on for an ad that never appeared, so the resume overlay is taken
  // down here.
  FinishResumeApp();
}

void AdsManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  AppFlags* root = Root();
  // The cap, isShowAoA and the versioned analytics event need the flags object; the attribution
  // event and the resume completion below run without it too.
  if (root) {
    root->CappingInter();
    root->isShowAoA = true;
    LogAnalytics("ads_inter_show_version_" + root->version);
  }
  AppsFlyerObjectScript::AppsFlyer_InTersEvent_Display("inter_display");
  FinishResumeApp();
}

void AdsManager::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  OnAdRevenuePaidEvent(adUnitId, adInfo);
}

void AdsManager::showIntertitialFocus() {
  // Hidden first, so the early returns below, offline or with no ad ready, cannot leave an overlay
  // from an earlier call on screen.
  if (SceneObject* overlay = loadAd_ResumeApp.get()) overlay->SetActive(false);
  if (!UtilGame::IsConnectionNetwork()) return;
  // The stored flag is only logged here; it does not decide whether the ad is shown.
  Log::Info(std::string("LOADED ADS : ") + Log::Bool(UtilGame::GetBool(UtilGame::KEY_REMOVEADS, false)));
  if (!Sdk().IsInterstitialReady(Max_Instertitial)) {
    Log::Info("LOADED ADS : NEW");
    LoadInterstitial();
    return;
  }
  // A second call during the delay replaces the running routine, so two delays cannot both end in
  // a show request.
  if (loadingResumeApp) StopRoutine(loadingResumeApp);
  if (SceneObject* overlay = loadAd_ResumeApp.get()) overlay->SetActive(true);
  const Ref<AdsManager> self = this;
  loadingResumeApp = StartRoutine(WaitLoadingAdResumeApp([self] {
    if (AdsManager* ads = self.get())
      if (SceneObject* overlay = ads->loadAd_ResumeApp.get()) overlay->SetActive(false);
  }));
}

Routine AdsManager::WaitLoadingAdResumeApp(std::function<void()> com) {
  co_await Seconds(kResumeDelay);
  // Checked again because the ad may have stopped being ready during the delay. In that case no ad
  // event will follow, so the overlay has to be hidden right here.
  if (Sdk().IsInterstitialReady(Max_Instertitial)) {
    Sdk().ShowInterstitial(Max_Instertitial);
    // Stored after the show call, which is early enough because the SDK delivers its notifications
    // at the start of a frame. FinishResumeApp then runs it on dismissal or display failure.
    _completeResumeApp = std::move(com);
  } else if (SceneObject* overlay = loadAd_ResumeApp.get()) {
    overlay->SetActive(false);
  }
}

void AdsManager::FinishResumeApp() {
  // The member is emptied before the call, so the completion runs at most once. After an ordinary
  // interstitial it is empty and nothing happens.
  if (auto complete = std::exchange(_completeResumeApp, nullptr)) complete();
}

// ---------------------------------------------------------------- rewarded videos

void AdsManager::InitializeRewardedAds() {
  MediationSdk& sdk = Sdk();
  sdk.rewarded.loaded.Add(*this, &AdsManager::OnRewardedAdLoadedEvent);
  sdk.rewarded.loadFailed.Add(*this, &AdsManager::OnRewardedAdFailedEvent);
  sdk.rewarded.displayFailed.Add(*this, &AdsManager::OnRewardedAdFailedToDisplayEvent);
  sdk.rewarded.displayed.Add(*this, &AdsManager::OnRewardedAdDisplayedEvent);
  sdk.rewarded.clicked.Add(*this, &AdsManager::OnRewardedAdClickedEvent);
  sdk.rewarded.hidden.Add(*this, &AdsManager::OnRewardedAdDismissedEvent);
  sdk.rewarded.receivedReward.Add(*this, &AdsManager::OnRewardedAdReceivedRewardEvent);
  sdk.rewarded.revenuePaid.Add(*this, &AdsManager::OnRewardedAdRevenuePaidEvent);
  // Loaded ahead of any request, so that the first ShowVideoReward may find a video ready and skip
  // the wait.
  LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { Sdk().LoadRewardedAd(Max_VideoReward); }

bool AdsManager::isAvableVideo() { return Sdk().IsRewardedAdReady(Max_VideoReward); }

void AdsManager::ShowVideoReward(std::function<void(bool)> action) {
  if (!AppFlags::ShowAds()) return;
  Log::Info("XEMVIDEO");
  // Replaces any earlier pending completion without calling it. This happens before the connection
  // test, so an offline request discards the older one as well as its own.
  onComplete = std::move(action);
  if (!UtilGame::IsConnectionNetwork()) {
    onComplete = nullptr;
    return;
  }
  AppsFlyerObjectScript::AppsFlyer_RewardEvent_LogicGame("reward_logic");
  AppsFlyerObjectScript::AppsFlyer_RewardEvent_Success("reward_success");
  // Kept off while a video is awaited or playing; OnRewardedAdDismissedEvent turns it on again.
  SetShowAoA(false);
  if (isAvableVideo()) {
    SetLoadingAds(false);
    Sdk().ShowRewardedAd(Max_VideoReward);
    Log::Info(std::string("SHOW VIDEO: 01 ") + Log::Bool(watchVideoSucc));
    return;
  }
  SetLoadingAds(true);
  // Ends a wait left from an earlier request, so two loops never count down and show videos side
  // by side.
  StopWait();
  _timerOutVideoReward = StartRoutine(WaitLoadingAds());
  Log::Info(std::string("SHOW VIDEO: 02 ") + Log::Bool(watchVideoSucc));
}

void AdsManager::SetLoadingAds(bool active) {
  if (SceneObject* overlay = _loadingAds.get()) overlay->SetActive(active);
}

void AdsManager::StopWait() {
  if (!_timerOutVideoReward) return;
  StopRoutine(_timerOutVideoReward);
  // Clearing the handle makes a repeated call return at once instead of stopping the same routine
  // again.
  _timerOutVideoReward = {};
}

void AdsManager::Tick(float& time) {
  // Logged before the subtraction, so the first line reads 5. With a fixed step of 0.02 the next
  // reads 4.98 and the wait lasts about 250 frames: roughly 4.2 s at 60 frames per second, 8.3 s
  // at 30.
  Log::Info("TIMER_RUN : " + DefaultNumber(time));
  // Fixed steps, not frame time: the wait is a number of frames whatever the frame rate.
  time -= Time::fixedDeltaTime();
}

// Asks for a video, then looks once per frame whether it has loaded. The first step is taken
// before the first look, so the check starts one frame after the request.
Routine AdsManager::WaitLoadingAds() {
  LoadRewardedAd();
  watchVideoSucc = false;
  float time = kWaitSeconds;
  Tick(time);
  co_await NextFrame();
  for (;;) {
    if (isAvableVideo()) {
      // Marks that this wait has already started the video; HandleClose and ExpireWait both read
      // the flag.
      watchVideoSucc = true;
      Sdk().ShowRewardedAd(Max_VideoReward);
      SetLoadingAds(false);
      Log::Info("STATE: 01 ");
      // With time left, the routine ends here without reaching ExpireWait, so onComplete stays
      // pending for the reward event.
      if (time > 0) {
        co_await NextFrame();
        co_return;
      }
      break;
    }
    // Tested after readiness, so a video that is ready on the last frame is still shown.
    if (time <= 0) break;
    Tick(time);
    co_await NextFrame();
  }
  ExpireWait();
  co_await NextFrame();
}

void AdsManager::ExpireWait() {
  if (!isAvableVideo() || watchVideoSucc) {
    Log::Info("STATE: 03 ");
    // The overlay is hidden and the flag reset before the completion runs, so a new request made
    // by it can put its own overlay up and keep it.
    SetLoadingAds(false);
    watchVideoSucc = false;
    // A copy: the completion may make a new request, which replaces onComplete.
    if (const std::function<void(bool)> complete = onComplete) complete(false);
    return;
  }
  // Reached when the unit is ready and this wait has not shown it yet. onComplete is left for the
  // reward event to answer.
  Sdk().ShowRewardedAd(Max_VideoReward);
  SetLoadingAds(false);
  Log::Info("STATE: 02 ");
}

void AdsManager::StopLoadingAds() {
  watchVideoSucc = false;
  StopWait();
  Log::Info(std::string("STATE: 05 ") + Log::Bool(watchVideoSucc));
}

// Cleans up one frame after the dismissal. A reward handled before then has already emptied
// onComplete. A completion still pending with watchVideoSucc false means the video was left
// without a reward, so it is dropped uncalled. The flag is read before it is reset, and the next
// video is requested at the same time.
Routine AdsManager::HandleClose() {
  co_await NextFrame();
  LoadRewardedAd();
  if (onComplete && !watchVideoSucc) onComplete = nullptr;
  watchVideoSucc = false;
  StopWait();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  Log::Info("Rewarded ad loaded");
}

void AdsManager::OnRewardedAdFailedEvent(const std::string&, const AdError&) {}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error, const AdInfo&) {
  Log::Info(std::string("Rewarded ad failed to display with error code: ") + error.codeName());
  // The failed ad will not be shown, so a replacement is requested for the next request.
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  Log::Info("Rewarded ad displayed");
  AppsFlyerObjectScript::AppsFlyer_RewardEvent_Display("rewar_display");
  SetLoadingAds(false);
}

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  Log::Info("Rewarded ad clicked");
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  Log::Info("Rewarded ad dismissed");
  SetLoadingAds(false);
  SetShowAoA(true);
  // Deferred to a routine so the pending completion is not dropped in the same call that reports
  // the dismissal.
  StartRoutine(HandleClose());
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
  Log::Info("Rewarded ad received reward");
  // Taken out before the call, so a new request made by the completion is kept.
  if (std::function<void(bool)> complete = std::exchange(onComplete, nullptr)) complete(true);
  // While this is set, HandleClose leaves onComplete alone, so one stored by the completion above
  // is not thrown away when the video closes.
  watchVideoSucc = true;
  SetLoadingAds(false);
  StopWait();
  LoadRewardedAd();
  LogAnalytics("REWARD_VIDEO");
}

void AdsManager::OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  Log::Info("Rewarded ad revenue paid");
  OnAdRevenuePaidEvent(adUnitId, adInfo);
}

// ---------------------------------------------------------------- revenue

void AdsManager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
  // Building the parameters is inside the block as well, so neither an allocation failure nor an
  // error from a service escapes into the SDK's notification. An error skips the reports that
  // would have followed it.
  try {
    const double revenue = adInfo.revenue;
    const std::vector<AnalyticsParameter> impression = {
        {"ad_platform", "AppLovin"},
        {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitId},
        {"ad_format", adInfo.adFormat},
        {"value", revenue},
        {"currency", "USD"},
    };
    // No wrapper of the analytics component takes a parameter array: the service is called directly.
    Services& services = engine().System<Services>();
    // The same parameters go out under two event names; here the value stays a number.
    services.analytics().LogEvent("ad_impression", impression);
    services.analytics().LogEvent("ad_impression_abi", impression);
    AdRevenueRecord record;
    record.monetizationNetwork = adInfo.networkName;
    record.mediationNetwork = MediationNetwork::ApplovinMax;
    record.revenue = revenue;
    record.currency = "USD";
    // Attribution takes the amount twice: as a number in revenue and as text here. DefaultNumber
    // turns 0.0012 into "0.0012", but a very small amount such as 0.00001 becomes "1e-05".
    record.additionalParameters = {
        {"ad_platform", "appLovin"},
        {"ad_source", adInfo.networkName},
        {"ad_unit_name", adInfo.adUnitId},
        {"ad_format", adInfo.adFormat},
        {"placement", adInfo.placement},
        {"value", DefaultNumber(revenue)},
        {"currency", "USD"},
    };
    services.attribution().LogAdRevenue(record);
  } catch (const std::exception& e) {
    Log::Error(std::string("Ad revenue report failed: ") + e.what());
  } catch (...) {
    Log::Error("Ad revenue report failed: unknown error");
  }
}

}  // namespace zv
