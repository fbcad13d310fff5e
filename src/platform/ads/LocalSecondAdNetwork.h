// The second ad network that ships with the game. Loads answer after each unit's latency as
// the fill rate draws (or the outside world forces); full-screen ads go on the shared AdStage.
// Notifications and completions are delivered by a worker this object owns (BackgroundWorker):
// at the end of each frame (Update) the main thread hands the worker everything that became
// due and waits until it has been delivered, so deliveries never overlap the game's frame and
// repeat exactly from run to run. Where the worker runs its jobs inline (the browser) they are
// delivered on the main thread at that same point instead. Work posted with RunOnMainThread
// runs at the start of the next frame.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/engine/BackgroundWorker.h"

namespace zv {

class Engine;

class LocalSecondAdNetwork final : public SecondAdNetwork {
 public:
  // `stage` and `config` belong to the owner and outlive this network.
  LocalSecondAdNetwork(Engine& engine, AdStage& stage, const AdConfig& config);
  // Stops the worker; what was not yet delivered is dropped.
  ~LocalSecondAdNetwork() override;

  void SetiOSAppPauseOnBackground(bool pause) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  RequestConfiguration GetRequestConfiguration() const override;
  void Initialize(InitializationCompletion completion) override;
  std::shared_ptr<SecondInterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
  void LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoadCompletion completion) override;
  void OpenAdInspector(InspectorCompletion completion) override;
  void RunOnMainThread(std::function<void()> work) override;

  // --- the service side, main thread, for AdServices ---
  // Start of a frame: runs the work posted since the last one.
  void RunMainThreadWork();
  // End of a frame: finishes what is due and has the worker deliver every pending notification.
  void Update();
  void SetFill(AdFormat format, FillMode mode);
  // A loaded ad object of `format` that has not been shown.
  bool IsLoaded(AdFormat format) const;
  bool IsShowing(AdFormat format) const;
  // The user's actions on this network's ad on the stage (the stage has already been updated).
  void OnClosed(const FullscreenAdView& ad);
  void OnDisplayFailed(const FullscreenAdView& ad);
  void OnRevenue(AdFormat format, double usd);
  // Forgets pending loads, undelivered notifications, posted work and the ad on screen.
  void Reset();
  // The thread notifications arrive on: the worker's (once it has delivered one), or the main
  // thread's where the worker runs its jobs inline at the same point of Update.
  std::thread::id deliveryThread() const;

  struct Core;  // state shared with the ad objects, which may outlive this network

 private:
  void Deliver(std::vector<std::function<void()>> jobs);
  // One notification; a handler that throws is logged and the rest still run.
  static void RunJob(std::function<void()> job);

  Engine& engine_;
  std::shared_ptr<Core> core_;

  std::mutex mainMutex_;
  std::vector<std::function<void()>> mainWork_;

  BackgroundWorker worker_;  // last: stopped before the state its jobs use goes
};

}  // namespace zv
