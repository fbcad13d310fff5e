// The second ad network's SDK as the game sees it: request configuration (child-directed tag,
// test devices), initialisation, app-open and interstitial ad objects with their notifications,
// the ad inspector, and a dispatcher that runs work on the main thread.
//
// Reached through the engine: engine.System<AdServices>().secondNetwork(). Every call is safe
// from any thread. Like the real network, it delivers its notifications and completions on a
// thread of its own, never the main thread: a handler that touches game state or the scene
// posts that work with RunOnMainThread, which runs it at the start of the next frame.
//
// Deliveries happen at the end of each frame (the ad services' EndFrame) while the main thread
// waits for them, so their order, and the frame on which posted work runs, are the same on
// every run with the same seed and inputs.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/Notification.h"

namespace zv {

// The network's child-directed-treatment tag: unspecified, no, yes.
enum class ChildDirectedTreatment { Unspecified = -1, No = 0, Yes = 1 };

struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

struct InitializationStatus {
  std::vector<std::string> adapters;  // the mediation adapters that are ready
};

enum class ScreenOrientation { Portrait, Landscape };

// What both full-screen ad objects share. The game owns ad objects (std::shared_ptr); once
// the last reference is dropped or Destroy is called, no notification of it is delivered.
class SecondNetworkAd {
 public:
  SecondNetworkAd() = default;
  SecondNetworkAd(const SecondNetworkAd&) = delete;
  SecondNetworkAd& operator=(const SecondNetworkAd&) = delete;
  virtual ~SecondNetworkAd() = default;

  virtual const std::string& unitId() const = 0;
  // Puts the loaded ad on screen; a failure is told by the ad's failed-to-show notification.
  virtual void Show() = 0;
  // Releases the ad: it can no longer load or show, and its listeners are dropped.
  virtual void Destroy() = 0;

  Notification<> impressionRecorded;
  Notification<const AdValue&> paid;
};

class SecondInterstitialAd : public SecondNetworkAd {
 public:
  // Loads once; a second load of the same object is ignored (make a new object instead).
  virtual void LoadAd(const AdRequest& request) = 0;
  // Loaded and not yet shown.
  virtual bool IsLoaded() const = 0;

  Notification<> loaded;
  Notification<const AdError&> failedToLoad;
  Notification<> opening;
  Notification<> closed;
  Notification<const AdError&> failedToShow;
};

class AppOpenAd : public SecondNetworkAd {
 public:
  Notification<> dismissed;
  Notification<const AdError&> failedToPresent;
  Notification<> presented;
};

class SecondAdNetwork {
 public:
  using InitializationCompletion = std::function<void(const InitializationStatus&)>;
  // Either the loaded ad (error empty) or the load error (ad empty).
  using AppOpenLoadCompletion =
      std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error)>;
  // Empty error on success.
  using InspectorCompletion = std::function<void(const std::optional<AdError>& error)>;

  SecondAdNetwork() = default;
  SecondAdNetwork(const SecondAdNetwork&) = delete;
  SecondAdNetwork& operator=(const SecondAdNetwork&) = delete;
  virtual ~SecondAdNetwork() = default;

  // iOS builds: whether the app pauses while a full-screen ad covers it. Kept, not acted on.
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual RequestConfiguration GetRequestConfiguration() const = 0;
  // The completion follows after the network's start-up time. Loads need not wait for it.
  virtual void Initialize(InitializationCompletion completion) = 0;

  // A new, unloaded interstitial for `unitId`.
  virtual std::shared_ptr<SecondInterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
  // Loads an app-open ad; the completion hands over the ad object or the error.
  virtual void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenLoadCompletion completion) = 0;

  // Opens the network's diagnostic screen; locally it writes one log line. The completion
  // follows on the network's thread.
  virtual void OpenAdInspector(InspectorCompletion completion) = 0;

  // Runs `work` on the main thread at the start of the next frame, in posting order.
  virtual void RunOnMainThread(std::function<void()> work) = 0;
};

}  // namespace zv
