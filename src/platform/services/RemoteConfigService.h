// The remote-configuration service as the game sees it, with the dependency check of the
// services' client library. Reached through Services (engine.System<Services>().remoteConfig()).
//
// Threads: CheckDependencies and Fetch are called on the main thread. A fetch ends on the
// service's worker thread, which runs the fetch task's continuations; from there (as from the
// main thread) Activate, GetString and info may be called. Keep a reference to the service
// for that: it stays valid until the engine shuts its systems down, which first stops the worker.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/services/AsyncTask.h"

namespace zv {

// Result of the dependency check; 0 means available.
enum class DependencyStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// "success", "failure", "pending"; "invalid", "throttled", "error".
const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);

// What the service knows about its last fetch. Before any fetch: failure for reason invalid,
// and both times 1970-01-01T00:00:00. Times are the device's local time.
struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  LocalDateTime throttledEndTime;  // meaningful after a throttled fetch
  LocalDateTime fetchTime;         // of the last fetch that got values from the source
};

// A local default value; read back by GetString as its text.
using RemoteDefault = std::variant<std::string, std::int64_t, double, bool>;

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Checks (and would fix) the platform dependencies; `continuation` gets the status on the
  // main thread, at the end of the frame (of the next frame when called outside one).
  virtual void CheckDependencies(std::function<void(DependencyStatus)> continuation) = 0;
  // Replaces the local defaults.
  virtual void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) = 0;
  // Fetches the source's values, unless the values fetched last are younger than
  // `cacheExpirySeconds` (0: never fresh). The task completes or faults on the worker thread
  // once the service's latency has passed; info() tells what the fetch found.
  virtual AsyncTask Fetch(double cacheExpirySeconds) = 0;
  // Makes the fetched values the active ones. False when there was nothing new to activate.
  virtual bool Activate() = 0;
  // The active value of `key`, else its default as text, else "".
  virtual std::string GetString(std::string_view key) const = 0;
  virtual FetchInfo info() const = 0;
};

}  // namespace zv
