// App-open ads. Each notification of the ad, and the load completion, is re-posted to the
// main thread with a handle to the manager, so a manager that is gone by then does nothing.
#include "ads/AppOpenAdManager.h"

#include <optional>
#include <utility>

#include "platform/ads/AdServices.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Log.h"
#include "storage/AppFlags.h"

namespace zv {
namespace {

SecondAdNetwork& Network(Engine& engine) { return engine.System<AdServices>().secondNetwork(); }

// With no registered flags the answer is no, so no app-open ad shows before the flags exist.
bool ShowAoA() {
  const AppFlags* root = AppFlags::Current();
  return root && root->isShowAoA;
}

// A listener for the network's thread that runs `work(manager, args...)` on the main thread.
template <class... Args, class Work>
auto OnMainThread(SecondAdNetwork& network, Ref<AppOpenAdManager> self, Work work) {
  // The posted closure holds its own copies of the arguments: the references handed to the
  // notification may be dead by the time the main thread runs it.
  return [&network, self, work](Args... args) {
    network.RunOnMainThread([self, work, args...] {
      if (AppOpenAdManager* manager = self.get()) work(*manager, args...);
    });
  };
}

}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
  // The dereference below relies on OnCreate having run inside AddComponent and set `instance`.
  if (!instance) Engine::Current().CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
  return *instance;
}

void AppOpenAdManager::OnCreate() {
  if (!instance) {
    engine().MarkSurvive(object());
    instance = this;
  } else if (instance.get() != this) {
    // Removes the whole object a later copy sits on, not just this component.
    engine().Destroy(&object());
  }
  AD_UNIT_ID = AD_UNIT_ID_ANDROID;
}

void AppOpenAdManager::OnStart() {
  // A copy that is being removed may still be started; leaving here keeps it to one first load and
  // one resume listener for the app.
  if (instance.get() != this) return;
  LoadAd();
  engine().System<AppLifecycle>().pauseChanged.Add(*this, &AppOpenAdManager::OnApplicationPause);
}

void AppOpenAdManager::OnDestroyed() {
  // The check keeps the removal of a later copy from unregistering the manager in use.
  if (instance.get() == this) instance.Reset();
}

void AppOpenAdManager::LoadAd() {
  SecondAdNetwork& network = Network(engine());
  const Ref<AppOpenAdManager> self = this;
  network.LoadAppOpenAd(
      AD_UNIT_ID, ScreenOrientation::Portrait, AdRequest{},
      [&network, self](std::shared_ptr<AppOpenAd> loaded, const std::optional<AdError>& error) {
        // The error is copied into the closure, and OnAdLoaded gets a pointer into that copy, good
        // only for the length of the call.
        network.RunOnMainThread([self, loaded = std::move(loaded), error] {
          if (AppOpenAdManager* manager = self.get())
            manager->OnAdLoaded(loaded, error ? &error->message : nullptr);
        });
      });
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<AppOpenAd> loaded, const std::string* error) {
  if (error) {
    Log::Info("Failed to load the ad. (reason: " + *error + ")");
    // A failed load leaves `ad` as it was.
    return;
  }
  ad = std::move(loaded);
}

void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (ShowAoA()) {
    Instance().ShowAdIfAvailable();
  } else {
    Log::Info("Not show AOA");
  }
}

void AppOpenAdManager::ShowAdIfAvailable() {
  // Checked here too, because callers other than OnApplicationPause come straight to this method.
  if (!ShowAoA()) return;
  // Until the presented notification sets isShowingAd, shown_ keeps a second request (a
  // resume in the same frame) from showing the same ad again.
  if (!ad || isShowingAd || ad == shown_) return;
  SecondAdNetwork& network = Network(engine());
  const Ref<AppOpenAdManager> self = this;
  // Handlers are added just before Show rather than at load; the shown_ test above lets each ad
  // through once, so none of them is subscribed twice.
  ad->dismissed.Add(*this, OnMainThread<>(network, self, [](AppOpenAdManager& m) {
    m.HandleAdDidDismissFullScreenContent();
  }));
  ad->failedToPresent.Add(
      *this, OnMainThread<const AdError&>(network, self, [](AppOpenAdManager& m, const AdError& e) {
        m.HandleAdFailedToPresentFullScreenContent(e);
      }));
  ad->presented.Add(*this, OnMainThread<>(network, self, [](AppOpenAdManager& m) {
    m.HandleAdDidPresentFullScreenContent();
  }));
  ad->impressionRecorded.Add(
      *this, OnMainThread<>(network, self, [](AppOpenAdManager& m) { m.HandleAdDidRecordImpression(); }));
  ad->paid.Add(*this, OnMainThread<const AdValue&>(network, self, [](AppOpenAdManager& m, const AdValue& v) {
    m.HandlePaidEvent(v);
  }));
  // Recorded before Show, so that a request arriving from here on, even from within Show, already
  // finds the ad taken.
  shown_ = ad;
  ad->Show();
}

void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
  Log::Info("Closed app open ad");
  // A shown ad is used up, so both references go before the next load is asked for; until its
  // answer arrives IsAdAvailable is false and show requests return early.
  ad = nullptr;
  shown_ = nullptr;
  isShowingAd = false;
  LoadAd();
}

void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
  Log::Info("Failed to present the ad (reason: " + error.message + ")");
  ad = nullptr;
  // Clearing shown_ along with `ad` lets the replacement be shown; isShowingAd is left alone,
  // since the presented handler is what sets it.
  shown_ = nullptr;
  LoadAd();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
  Log::Info("Displayed app open ad");
  isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() { Log::Info("Recorded ad impression"); }

void AppOpenAdManager::HandlePaidEvent(const AdValue& value) {
  Log::Info("Received paid event. (currency: " + value.currencyCode +
            ", value: " + std::to_string(value.value));
}

}  // namespace zv
