// The app-wide starter of the analytics and remote-configuration services, and the one-line
// analytics wrappers the panels and ad flows log through (HandleFireBase::Instance).
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AsyncTask.h"
#include "platform/services/RemoteConfigService.h"

namespace zv {

class HandleFireBase : public Component {
 public:
  // Prefixes of the interstitial and rewarded analytics events.
  static constexpr const char* INTERSTITIAL_ADS = "ads_inter_show_";
  static constexpr const char* REWARD_ADS = "ads_reward_show_";

  // Result of the dependency check; "unavailable for another reason" until the check answers.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  // The registered component, or empty. Written only by this class's creation and destruction
  // hooks; read on the main thread. Callers test it before logging.
  static inline Ref<HandleFireBase> Instance;

  // The first copy survives scene loads and registers itself; a later copy removes its object.
  void OnCreate() override;
  // Starts the dependency check (registered copy only); the services start when it answers.
  void OnStart() override;
  void OnDestroyed() override;

  // ---- analytics wrappers (main thread) ----
  // The event `eventName` with no parameter.
  void LogEventWithString(std::string_view eventName);
  // The event with one number parameter; `value` is widened to double.
  void LogEventWithFloat(std::string_view eventName, std::string_view parameterName, float value);
  // Accepts a prepared parameter and sends nothing.
  void LogEventParameter(std::string_view eventName, const AnalyticsParameter& param);
  // Sends nothing.
  void LogCurrentScreen(std::string_view nameScreen, std::string_view screenClass);
  // The service's predefined level-start / level-up event with its level parameter.
  void LogLevelStart(int level);
  void LogLevelEnd(int level);

  // ---- remote configuration (main thread) ----
  void FetchFireBase();
  // Starts a fetch that never takes cached values as fresh; the returned task ends once
  // FetchComplete has run on the thread that finished the fetch.
  AsyncTask FetchDataAsync();

  // Collection on and the sign-up-method user property.
  void InitializeFirebase();
  // Local defaults, then the fetch.
  void InitializeFirebase_Remote();

  // The fetch's completion: log lines and an activation request, nothing else, since it runs
  // on the remote-configuration worker. `remote` is the service that ran the fetch.
  static void FetchComplete(const AsyncTask& fetchTask, RemoteConfigService& remote);

 private:
  void OnDependencies(DependencyStatus status);
};

}  // namespace zv
