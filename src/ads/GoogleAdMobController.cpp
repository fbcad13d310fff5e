// The second network's start-up and its fallback interstitial. Handlers subscribed to the ad
// run on the network's thread; each logs there and posts its game work.
#include "ads/GoogleAdMobController.h"

#include <string>
#include <vector>

#include "platform/ads/AdServices.h"
#include "platform/engine/Log.h"
#include "services/HandleFireBase.h"
#include "storage/AppFlags.h"

namespace zv {

SecondAdNetwork& GoogleAdMobController::Network() const {
  return engine().System<AdServices>().secondNetwork();
}

void GoogleAdMobController::PrintStatus(std::string_view message) { Log::Info(message); }

// Static, with the network and a handle passed in, so that a handler on the network's thread never
// touches the controller itself; the handle is resolved only inside the posted closure, on the
// main thread.
void GoogleAdMobController::Post(SecondAdNetwork& network, Ref<GoogleAdMobController> self,
                                 void (GoogleAdMobController::*work)()) {
  network.RunOnMainThread([self, work] {
    if (GoogleAdMobController* controller = self.get()) (controller->*work)();
  });
}

void GoogleAdMobController::OnStart() {
  // A duplicate waiting for its end-of-frame removal still starts: the network starts once.
  if (Instance.get() != this) return;
  SecondAdNetwork& network = Network();
  // The settings go in before Initialize and the first load, so that both already run under them.
  network.SetiOSAppPauseOnBackground(true);
  RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  configuration.testDeviceIds = {"SIMULATOR", engine().System<AdServices>().config().second.testDeviceId};
  network.SetRequestConfiguration(configuration);
  network.Initialize([](const InitializationStatus&) { Log::Info("Initialization complete."); });
  // Does not wait for the initialisation callback, which only logs.
  RequestAndLoadInterstitialAd();
}

void GoogleAdMobController::RequestAndLoadInterstitialAd() {
  PrintStatus("Requesting Interstitial ad.");
  // The old ad is destroyed while the field still refers to it; after the assignment below this
  // class has no way left to reach it.
  if (interstitialAd) interstitialAd->Destroy();
  const SecondNetworkConfig& config = engine().System<AdServices>().config().second;
  interstitialAd = Network().CreateInterstitialAd(config.interstitial.id);
  SecondInterstitialAd& ad = *interstitialAd;
  // Everything the handlers need is captured here, on the main thread; on the network's thread
  // they only log and post. Bound to this component, so nothing is delivered once it is gone.
  SecondAdNetwork* network = &Network();
  // Each request makes a new ad object, so the handlers are added afresh every time, and before
  // LoadAd at the end, so that no answer can come ahead of its listener.
  const Ref<GoogleAdMobController> self = this;
  ad.loaded.Add(*this, [network, self] {
    PrintStatus("Interstitial ad loaded.");
    Post(*network, self, &GoogleAdMobController::AdLoaded);
  });
  ad.failedToLoad.Add(*this, [network, self](const AdError& error) {
    PrintStatus("Interstitial ad failed to load with error: " + error.message);
    Post(*network, self, &GoogleAdMobController::AdFailedToLoad);
  });
  ad.opening.Add(*this, [network, self] {
    PrintStatus("Interstitial ad opening.");
    Post(*network, self, &GoogleAdMobController::AdOpening);
  });
  ad.closed.Add(*this, [network, self] {
    PrintStatus("Interstitial ad closed.");
    Post(*network, self, &GoogleAdMobController::AdClosed);
  });
  // The remaining three only log, so they capture neither the network nor the controller.
  ad.impressionRecorded.Add(*this, [] { PrintStatus("Interstitial ad recorded an impression."); });
  ad.failedToShow.Add(*this, [](const AdError&) { PrintStatus("Interstitial ad failed to show."); });
  ad.paid.Add(*this, [](const AdValue& value) {
    PrintStatus(std::string("Interstitial ad received a paid event.") + " (currency: " + value.currencyCode +
                ", value: " + std::to_string(value.value));
  });
  ad.LoadAd(AdRequest{{config.keyword}});
}

void GoogleAdMobController::ShowInterstitialAd() {
  AppFlags* root = AppFlags::Current();
  // isCapInter is false while a cap timer from InterstitialPacer is still counting; with no
  // registered flags nothing is shown.
  if (!root || !root->isShowAds || !root->isCapInter) return;
  // Leaves before isShowAoA is touched: without a Show no closed notification would follow to
  // switch app-open ads back on.
  if (!interstitialAd || !interstitialAd->IsLoaded()) {
    PrintStatus("Interstitial ad is not ready yet.");
    return;
  }
  // Switched off before Show, so that a resume while the interstitial is up does not bring an
  // app-open ad on top; AdClosed switches it on again.
  root->isShowAoA = false;
  interstitialAd->Show();
}

void GoogleAdMobController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

void GoogleAdMobController::OpenAdInspector() {
  PrintStatus("Open ad Inspector.");
  // The callback captures nothing and only logs, so it does not matter whether the controller
  // still exists when it runs.
  Network().OpenAdInspector([](const std::optional<AdError>& error) {
    if (error) {
      PrintStatus("ad Inspector failed to open with error: " + error->message);
    } else {
      PrintStatus("Ad Inspector opened successfully.");
    }
  });
}

void GoogleAdMobController::AdLoaded() { OnAdLoadedEvent.Invoke(); }

void GoogleAdMobController::AdFailedToLoad() { OnAdFailedToLoadEvent.Invoke(); }

void GoogleAdMobController::AdOpening() { OnAdOpeningEvent.Invoke(); }

void GoogleAdMobController::AdClosed() {
  // The closed ad is used up, so its replacement is requested first.
  RequestAndLoadInterstitialAd();
  AppFlags* root = AppFlags::Current();
  // The event is left out when the flags say InNewVersion; with no flags at all it is still
  // logged.
  if (HandleFireBase* analytics = HandleFireBase::Instance.get(); analytics && !(root && root->InNewVersion))
    analytics->LogEventWithString(HandleFireBase::INTERSTITIAL_ADS);
  if (root) {
    root->isShowAoA = true;
    root->CappingInter();
  }
  // Listeners run last, when the next load has been requested and the flags have been dealt with.
  OnAdClosedEvent.Invoke();
}

}  // namespace zv
