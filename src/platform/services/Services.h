// The outside services as one engine system: analytics, attribution, remote configuration
// and local notifications, each an interface with the local implementation that ships.
// Game code reaches them through the engine, e.g.
//   engine.System<Services>().analytics().LogEvent("REWARD_VIDEO");
// Create it at launch, before the first frame (engine.System<Services>()): a system first
// created from inside a frame hook of another system would be created mid-iteration.
#pragma once
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/EventLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalNotificationScheduler.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/RemoteConfigService.h"

namespace zv {

class Services final : public EngineSystem {
 public:
  // Opens the event logs, the remote-configuration source and cache and the notification
  // schedule in the engine's data and configuration folders.
  explicit Services(Engine& engine);
  ~Services() override;

  // What the game calls. References stay valid until the engine is destroyed.
  AnalyticsService& analytics() { return *analytics_; }
  AttributionService& attribution() { return *attribution_; }
  RemoteConfigService& remoteConfig() { return *remoteConfig_; }
  NotificationScheduler& notifications() { return *notifications_; }

  // Tests may put a stand-in behind a seam; the shipped implementation stays reachable below.
  void UseAnalytics(std::unique_ptr<AnalyticsService> service) {
    analyticsOverride_ = std::move(service);
    Rewire();
  }
  void UseAttribution(std::unique_ptr<AttributionService> service) {
    attributionOverride_ = std::move(service);
    Rewire();
  }
  void UseRemoteConfig(std::unique_ptr<RemoteConfigService> service) {
    remoteOverride_ = std::move(service);
    Rewire();
  }
  void UseNotifications(std::unique_ptr<NotificationScheduler> service) {
    notificationsOverride_ = std::move(service);
    Rewire();
  }

  // The shipped implementations, for the driver and the command line.
  EventLog& eventLog() { return eventLog_; }
  LocalAnalytics& localAnalytics() { return localAnalytics_; }
  LocalAttribution& localAttribution() { return localAttribution_; }
  LocalRemoteConfig& localRemoteConfig() { return localRemote_; }
  LocalNotificationScheduler& localNotifications() { return localNotifications_; }

  // Runs dependency continuations and due fetch completions, then saves the schedule.
  void EndFrame() override;
  // The app is going away: stop the fetch worker (dropping unfinished fetches) and save.
  void OnClear() override;

 private:
  void Rewire();

  EventLog eventLog_;
  LocalAnalytics localAnalytics_;
  LocalAttribution localAttribution_;
  LocalRemoteConfig localRemote_;
  LocalNotificationScheduler localNotifications_;
  std::unique_ptr<AnalyticsService> analyticsOverride_;
  std::unique_ptr<AttributionService> attributionOverride_;
  std::unique_ptr<RemoteConfigService> remoteOverride_;
  std::unique_ptr<NotificationScheduler> notificationsOverride_;
  AnalyticsService* analytics_ = nullptr;
  AttributionService* attribution_ = nullptr;
  RemoteConfigService* remoteConfig_ = nullptr;
  NotificationScheduler* notifications_ = nullptr;
};

}  // namespace zv
