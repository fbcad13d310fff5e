// Only the fetch completion leaves the main thread, so it is a static function that sees the
// remote-configuration service and the log, never this object or any scene state.
#include "services/HandleFireBase.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

namespace zv {
namespace {

Services& ServicesOf(const Component& c) { return c.engine().System<Services>(); }

}  // namespace

// The first copy finds Instance empty, marks its object to survive and registers. A later copy
// destroys its whole object, so anything else attached there goes with it.
void HandleFireBase::OnCreate() {
  if (!Instance) {
    engine().MarkSurvive(object());
    Instance = this;
  } else if (Instance.get() != this) {
    engine().Destroy(&object());
  }
}

void HandleFireBase::OnStart() {
  // A copy waiting for its end-of-frame destruction still starts; the services start once.
  if (Instance.get() != this) return;
  // The answer may come after this component is gone. The callback therefore holds a handle and
  // tests it on arrival, where a bare pointer could dangle.
  const Ref<HandleFireBase> self = this;
  ServicesOf(*this).remoteConfig().CheckDependencies([self](DependencyStatus status) {
    if (HandleFireBase* handler = self.get()) handler->OnDependencies(status);
  });
}

// A rejected copy is destroyed while the registered one lives on, so the handle is cleared only
// when it points at this very component.
void HandleFireBase::OnDestroyed() {
  if (Instance.get() == this) Instance.Reset();
}

void HandleFireBase::OnDependencies(DependencyStatus status) {
  // Stored before the test, so the result of a failed check can be read too. Any status but
  // Available ends here, and neither analytics nor remote configuration is set up.
  dependencyStatus = status;
  Log::Info(std::string("FIREBASE STATUS: ") + DependencyStatusName(status));
  if (status != DependencyStatus::Available) {
    Log::Error(std::string("Could not resolve Analytics all Firebase dependencies: ") +
               DependencyStatusName(status));
    return;
  }
  InitializeFirebase();
  InitializeFirebase_Remote();
}

void HandleFireBase::InitializeFirebase() {
  AnalyticsService& analytics = ServicesOf(*this).analytics();
  analytics.SetCollectionEnabled(true);
  analytics.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
}

void HandleFireBase::InitializeFirebase_Remote() {
  // The spelled-out types fix what is handed over: without them the text would be a char pointer
  // and the 1 a plain int.
  const std::vector<std::pair<std::string, RemoteDefault>> defaults = {
      {"config_test_string", std::string("default local string")},
      {"config_test_int", std::int64_t{1}},
      {"config_test_float", 1.0},
      {"config_test_bool", false},
  };
  // Defaults go in before the fetch starts, so its completion never precedes them. The log line
  // below speaks of the defaults; no fetched value has arrived yet.
  ServicesOf(*this).remoteConfig().SetDefaults(defaults);
  Log::Info("Remote config ready!");
  FetchDataAsync();
}

// Drops the returned task, for callers that need no notice of the end.
void HandleFireBase::FetchFireBase() { FetchDataAsync(); }

AsyncTask HandleFireBase::FetchDataAsync() {
  Log::Info("Fetching data...");
  RemoteConfigService& remote = ServicesOf(*this).remoteConfig();
  // The service outlives its worker, which is the only place this continuation can run.
  return remote.Fetch(0).ContinueWith(
      [&remote](const AsyncTask& fetchTask) { FetchComplete(fetchTask, remote); });
}

// Works in two steps: the task's own state only selects a log line, then the service's record of
// its last fetch decides whether values are activated.
void HandleFireBase::FetchComplete(const AsyncTask& fetchTask, RemoteConfigService& remote) {
  if (fetchTask.IsCanceled()) {
    Log::Info("Fetch canceled.");
  } else if (fetchTask.IsFaulted()) {
    Log::Info("Fetch encountered an error.");
  } else if (fetchTask.IsCompleted()) {
    Log::Info("Fetch completed successfully!");
  }

  // Copied once, so that the status, reason and times read below belong to one snapshot even if
  // the service moves on meanwhile.
  const FetchInfo info = remote.info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // Fetched values are put to use only on this branch; after a failure or while a fetch is
      // pending, no activation is requested.
      remote.Activate();
      Log::Info("Remote data loaded and ready (last fetch time " + info.fetchTime.ToIso() + ").");
      break;
    case LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case FetchFailureReason::Throttled:
          Log::Info("Fetch throttled until " + info.throttledEndTime.ToIso());
          break;
        case FetchFailureReason::Error: Log::Info("Fetch failed for unknown reason"); break;
        // An invalid reason is passed over without a log line.
        case FetchFailureReason::Invalid: break;
      }
      break;
    case LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
  }
}

// Like the other sending wrappers, hands the event over at once and does not consult
// dependencyStatus, so a call made before the check answers goes to the service as well.
void HandleFireBase::LogEventWithString(std::string_view eventName) {
  ServicesOf(*this).analytics().LogEvent(eventName);
}

void HandleFireBase::LogEventWithFloat(std::string_view eventName, std::string_view parameterName,
                                       float value) {
  // Widening keeps the float's rounding: 0.1f is sent as about 0.10000000149, not 0.1.
  ServicesOf(*this).analytics().LogEvent(eventName, parameterName, static_cast<double>(value));
}

void HandleFireBase::LogEventParameter(std::string_view /*eventName*/, const AnalyticsParameter& /*param*/) {}

void HandleFireBase::LogCurrentScreen(std::string_view /*nameScreen*/, std::string_view /*screenClass*/) {}

void HandleFireBase::LogLevelStart(int level) {
  ServicesOf(*this).analytics().LogEvent(AnalyticsService::kEventLevelStart,
                                         AnalyticsService::kParameterLevel, level);
}

// The end of a level is reported under the level-up event, so look for it there when pairing it
// with LogLevelStart; both carry the number in the same level parameter.
void HandleFireBase::LogLevelEnd(int level) {
  ServicesOf(*this).analytics().LogEvent(AnalyticsService::kEventLevelUp, AnalyticsService::kParameterLevel,
                                         level);
}

}  // namespace zv
