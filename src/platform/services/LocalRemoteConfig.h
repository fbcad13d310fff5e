// The remote-configuration service that ships. Its "server" is a local JSON source: the
// shipped remote_config.json of the configuration folder, with the top-level keys of a
// remote_config.json in the data folder taking precedence. The driver's `remote` command
// writes that data-folder file, so what it sets lasts across relaunches of the same data
// folder, as a change made in the service's console would.
//
// Source file keys, all optional:
//   "status"           "success" | "throttled" | "error" | "pending" | "unavailable"
//                      ("unavailable" also makes the dependency check fail)
//   "latency_seconds"  number 0 … 86,400: how long a fetch takes, in the engine's unscaled time
//   "throttle_seconds" number 0 … 31,536,000 (a year): how long a throttled answer holds
//                      fetches off; its end is a date in the cache, which must read back
//   "values"           {key: string}: what a successful fetch delivers
//
// What the device keeps (remote_config_cache.json in the data folder): the active values,
// fetched values waiting for activation and the last fetch's information, so that a launch
// reads what an earlier launch activated.
//
// A fetch is handed to the worker (BackgroundWorker) at the end of the first frame by which
// its latency has passed, and that frame waits (at most kCompletionWait) until the worker has
// run the fetch and its continuations. The completions thus run on another thread, yet land
// at the same point of the frame sequence on every run, which keeps driver sessions
// repeatable. Where the worker runs its jobs inline (the browser) they run on the main thread
// at that same point instead.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BackgroundWorker.h"
#include "platform/services/AttributionService.h"
#include "platform/services/RemoteConfigService.h"

namespace zv {

class Engine;

enum class ServedStatus { Success, Throttled, Error, Pending, Unavailable };
const char* ServedStatusName(ServedStatus status);
std::optional<ServedStatus> ParseServedStatus(std::string_view name);

// What the source serves, after the data folder's file is laid over the shipped one.
struct RemoteSource {
  static constexpr double kMaxLatencySeconds = 86'400;
  static constexpr double kMaxThrottleSeconds = 365.0 * 86'400;
  ServedStatus status = ServedStatus::Success;
  double latencySeconds = 0.5;
  double throttleSeconds = 3600;
  StringMap values;
};

class LocalRemoteConfig final : public RemoteConfigService {
 public:
  static constexpr const char* kSourceFile = "remote_config.json";
  static constexpr const char* kCacheFile = "remote_config_cache.json";
  static constexpr double kCompletionWait = 2.0;  // seconds of real time

  // Reads the source and the device cache. `engine` must outlive this service; its
  // application facts give the folders (an empty data folder keeps everything in memory).
  explicit LocalRemoteConfig(Engine& engine);
  // Stops the worker; unfinished fetches are dropped without running their continuations.
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  void CheckDependencies(std::function<void(DependencyStatus)> continuation) override;
  void SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) override;
  AsyncTask Fetch(double cacheExpirySeconds) override;
  bool Activate() override;
  std::string GetString(std::string_view key) const override;
  FetchInfo info() const override;

  // ---- the frame loop (main thread) ----
  // Runs due dependency continuations, then hands due fetches to the worker and waits for them.
  void EndFrame();
  // Stops the worker and drops unfinished fetches; the next Fetch starts a new worker.
  void Shutdown();

  // ---- the driver (main thread) ----
  // From now on the source serves `values` with `status`; written to the data folder's
  // source file (its other keys kept). False, with an error line, when it cannot be saved.
  bool Serve(const StringMap& values, ServedStatus status);
  RemoteSource source() const;
  // Fetches started and not yet ended.
  std::size_t fetchesInFlight() const;

 private:
  struct Job {
    AsyncTaskSource task;
    double cacheExpiry;
    double dueUnscaled;
    bool released = false;
    double localAtRelease = 0;  // device clock, seconds, when the answer arrives
    bool online = true;
  };
  struct Outcome {
    AsyncTask::State end;
    std::string error;
  };

  void LoadSource();
  void LoadCache();
  void SaveCacheLocked();
  Outcome RunLocked(const Job& job);
  // The worker's job: takes the first released fetch, runs it and ends its task
  // (continuations outside the lock).
  void RunNextReleased();

  Engine& engine_;
  std::string sourcePath_;   // in the data folder; empty: memory only
  std::string shippedPath_;  // in the configuration folder; empty: none
  std::string cachePath_;

  mutable std::mutex mutex_;
  RemoteSource source_;
  std::map<std::string, std::string, std::less<>> defaults_;
  std::map<std::string, std::string, std::less<>> active_;
  std::map<std::string, std::string, std::less<>> fetched_;
  bool fetchedPending_ = false;
  FetchInfo info_;
  std::optional<double> lastSourceFetch_;  // device seconds of the last fetch that read the source
  std::deque<Job> jobs_;
  bool warnedSlow_ = false;

  std::vector<std::function<void(DependencyStatus)>> checks_;  // main thread only
  BackgroundWorker worker_;  // last: stopped before the state its jobs use goes
};

}  // namespace zv
