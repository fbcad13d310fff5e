// Fetch state lives behind one mutex shared by the main thread and the worker. The worker
// never holds it while running continuations, since those call back into the service.
#include "platform/services/LocalRemoteConfig.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/OrderedJson.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Json = OrderedJson;
using Pointer = Json::json_pointer;

// Plays both the remote-config server and its client from local files. Fetch queues a job,
// EndFrame releases the jobs whose latency has passed and posts one worker run for each, and
// RunNextReleased settles the result under the mutex, then ends the task after unlocking. A
// successful fetch fills fetched_, Activate copies that to active_, and GetString looks in active_
// before defaults_. Settled fetches and activations rewrite the cache file, which the constructor
// reads back.
constexpr ServedStatus kServed[] = {ServedStatus::Success, ServedStatus::Throttled, ServedStatus::Error,
                                    ServedStatus::Pending, ServedStatus::Unavailable};

LocalDateTime AtSeconds(double seconds) { return LocalDateTime::FromSeconds(std::llround(seconds)); }

// Strings pass unchanged and booleans become true or false. Anything else takes its JSON spelling,
// so a double 2.0 becomes 2.0 with its decimal point, not 2.
std::string DefaultText(const RemoteDefault& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "true" : "false";
        else
          return nlohmann::json(v).dump();
      },
      value);
}

// Checks one source file and lays its keys over `into`.
void ApplySourceFile(const JsonDocument& doc, RemoteSource& into) {
  const Pointer root;
  const Json& obj = doc.RequireObject(root, {"status", "latency_seconds", "throttle_seconds", "values"});
  if (obj.contains("status")) {
    const auto status = ParseServedStatus(doc.RequireString(root / "status").get<std::string>());
    if (!status)
      doc.Fail(root / "status",
               "'status' must be one of \"success\", \"throttled\", \"error\", \"pending\", \"unavailable\"");
    into.status = *status;
  }
  if (obj.contains("latency_seconds"))
    into.latencySeconds = doc.RequireNumber(root / "latency_seconds", 0, RemoteSource::kMaxLatencySeconds);
  if (obj.contains("throttle_seconds"))
    into.throttleSeconds = doc.RequireNumber(root / "throttle_seconds", 0, RemoteSource::kMaxThrottleSeconds);
  if (obj.contains("values")) {
    const Json& values = doc.root().at(root / "values");
    if (!values.is_object()) doc.Fail(root / "values", "'values' must be a JSON object of strings");
    // Values are replaced as a block, not merged: shipped keys a and b under a data-folder file
    // that names only a leave just a.
    into.values.clear();
    for (const auto& [key, value] : values.items()) {
      if (!value.is_string()) doc.Fail(root / "values" / key, "the value of '" + key + "' must be a string");
      into.values.emplace_back(key, value.get<std::string>());
    }
  }
}

// The member must exist: at() throws the JSON library's own exception for a missing one, which
// LoadCache does not catch. LoadCache therefore checks its required keys first.
std::map<std::string, std::string, std::less<>> StringsAt(const JsonDocument& doc, const Pointer& at) {
  const Json& v = doc.root().at(at);
  if (!v.is_object()) doc.Fail(at, "'" + at.to_string().substr(1) + "' must be a JSON object of strings");
  std::map<std::string, std::string, std::less<>> out;
  for (const auto& [key, value] : v.items()) {
    if (!value.is_string()) doc.Fail(at / key, "the value of '" + key + "' must be a string");
    out[key] = value.get<std::string>();
  }
  return out;
}

Json StringsJson(const std::map<std::string, std::string, std::less<>>& values) {
  Json out = Json::object();
  for (const auto& [key, value] : values) out[key] = value;
  return out;
}

LocalDateTime TimeAt(const JsonDocument& doc, const Pointer& at) {
  const auto t = LocalDateTime::Parse(doc.RequireString(at).get<std::string>());
  if (!t) doc.Fail(at, "'" + at.to_string().substr(1) + "' must be a local date-time YYYY-MM-DDTHH:MM:SS");
  return *t;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators. Without a default label, compilers can warn
  // when a new enumerator has no case.
  return "UnavailableOther";
}

// LoadCache compares stored text with these words, so changing one makes cache files that contain
// the old word be refused.
const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "success";
    case LastFetchStatus::Failure: return "failure";
    case LastFetchStatus::Pending: return "pending";
  }
  return "failure";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid: return "invalid";
    case FetchFailureReason::Throttled: return "throttled";
    case FetchFailureReason::Error: return "error";
  }
  return "invalid";
}

const char* ServedStatusName(ServedStatus status) {
  switch (status) {
    case ServedStatus::Success: return "success";
    case ServedStatus::Throttled: return "throttled";
    case ServedStatus::Error: return "error";
    case ServedStatus::Pending: return "pending";
    case ServedStatus::Unavailable: return "unavailable";
  }
  return "error";
}

// Searches kServed, so an enumerator missing from that array can be written by name but not read
// back.
std::optional<ServedStatus> ParseServedStatus(std::string_view name) {
  for (ServedStatus s : kServed)
    if (name == ServedStatusName(s)) return s;
  return std::nullopt;
}

LocalRemoteConfig::LocalRemoteConfig(Engine& engine) : engine_(engine) {
  const Application& app = engine.application();
  if (!app.configDir().empty()) shippedPath_ = app.configDir() + "/" + kSourceFile;
  if (!app.dataDir().empty()) {
    sourcePath_ = app.dataDir() + "/" + kSourceFile;
    cachePath_ = app.dataDir() + "/" + kCacheFile;
  }
  LoadSource();
  LoadCache();
}

LocalRemoteConfig::~LocalRemoteConfig() { Shutdown(); }

// The shipped file is applied first and the data folder's second, so a latency of 1 in the first
// and 3 in the second gives 3.
void LocalRemoteConfig::LoadSource() {
  // Each file is refused on its own: a malformed data-folder file leaves the shipped values.
  for (const std::string* path : {&shippedPath_, &sourcePath_}) {
    if (path->empty()) continue;
    // Parsing fills a copy, so a file that fails halfway leaves source_ exactly as it was before
    // that file.
    RemoteSource next = source_;
    try {
      JsonDocument doc;
      if (!JsonDocument::Load(*path, doc)) continue;
      ApplySourceFile(doc, next);
      source_ = std::move(next);
    } catch (const ConfigError& e) {
      Log::Error(std::string("Remote config source refused: ") + e.what());
    }
  }
}

void LocalRemoteConfig::LoadCache() {
  if (cachePath_.empty()) return;
  try {
    JsonDocument doc;
    if (!JsonDocument::Load(cachePath_, doc)) return;
    const Pointer root;
    doc.RequireObject(root, {"active", "fetched", "fetched_pending", "last_status", "failure_reason",
                             "throttle_end", "fetch_time", "last_source_fetch"});
    const Json& obj = doc.root();
    for (const char* key : {"active", "fetched", "fetched_pending", "last_status", "failure_reason",
                            "throttle_end", "fetch_time"})
      if (!obj.contains(key)) doc.Fail(root, std::string("missing key '") + key + "'");
    auto active = StringsAt(doc, root / "active");
    auto fetched = StringsAt(doc, root / "fetched");
    if (!obj["fetched_pending"].is_boolean())
      doc.Fail(root / "fetched_pending", "'fetched_pending' must be true or false");
    FetchInfo info;
    const std::string status = doc.RequireString(root / "last_status").get<std::string>();
    const std::string reason = doc.RequireString(root / "failure_reason").get<std::string>();
    bool statusKnown = false, reasonKnown = false;
    for (auto s : {LastFetchStatus::Success, LastFetchStatus::Failure, LastFetchStatus::Pending})
      if (status == LastFetchStatusName(s)) info.lastFetchStatus = s, statusKnown = true;
    for (auto r : {FetchFailureReason::Invalid, FetchFailureReason::Throttled, FetchFailureReason::Error})
      if (reason == FetchFailureReasonName(r)) info.lastFetchFailureReason = r, reasonKnown = true;
    if (!statusKnown)
      doc.Fail(root / "last_status", "'last_status' must be \"success\", \"failure\" or \"pending\"");
    if (!reasonKnown)
      doc.Fail(root / "failure_reason", "'failure_reason' must be \"invalid\", \"throttled\" or \"error\"");
    info.throttledEndTime = TimeAt(doc, root / "throttle_end");
    info.fetchTime = TimeAt(doc, root / "fetch_time");
    // Unlike the other keys this one may be absent. Absent and null both mean that no source read
    // is remembered, so the next successful fetch reads the source whatever its expiry.
    std::optional<double> lastSourceFetch;
    if (obj.contains("last_source_fetch") && !obj["last_source_fetch"].is_null())
      lastSourceFetch = doc.RequireNumber(root / "last_source_fetch", -1e18);

    // Members change only after every field has parsed, so a refused cache leaves them at their
    // initial values.
    active_ = std::move(active);
    fetched_ = std::move(fetched);
    fetchedPending_ = obj["fetched_pending"].get<bool>();
    info_ = info;
    lastSourceFetch_ = lastSourceFetch;
  } catch (const ConfigError& e) {
    std::string error;
    const auto aside = AtomicFile::MoveAside(cachePath_, error);
    Log::Error(std::string("Remote config cache refused: ") + e.what() +
               (aside ? "; moved aside to " + *aside : "; " + error));
  }
}

// The caller holds mutex_. A failed write is only logged: memory keeps the new state, and the next
// save writes all of it again.
void LocalRemoteConfig::SaveCacheLocked() {
  if (cachePath_.empty()) return;
  Json out = Json::object();
  out["active"] = StringsJson(active_);
  out["fetched"] = StringsJson(fetched_);
  out["fetched_pending"] = fetchedPending_;
  out["last_status"] = LastFetchStatusName(info_.lastFetchStatus);
  out["failure_reason"] = FetchFailureReasonName(info_.lastFetchFailureReason);
  out["throttle_end"] = info_.throttledEndTime.ToIso();
  out["fetch_time"] = info_.fetchTime.ToIso();
  out["last_source_fetch"] = lastSourceFetch_ ? Json(*lastSourceFetch_) : Json(nullptr);
  std::string error;
  // The replace handler substitutes invalid UTF-8, where the default one would throw out of the
  // save.
  if (!AtomicFile::Write(cachePath_, out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", error))
    Log::Error("Remote config cache not saved: " + error);
}

// The continuation never runs inside this call; it waits for the next EndFrame.
void LocalRemoteConfig::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
  checks_.push_back(std::move(continuation));
}

void LocalRemoteConfig::SetDefaults(const std::vector<std::pair<std::string, RemoteDefault>>& defaults) {
  std::lock_guard lock(mutex_);
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
}

AsyncTask LocalRemoteConfig::Fetch(double cacheExpirySeconds) {
  std::lock_guard lock(mutex_);
  Job& job = jobs_.emplace_back();
  // NaN, infinity and negative numbers all become 0. An infinite expiry thus asks for a new read
  // rather than keeping the cache forever, since an elapsed time of 0 or more is not below 0.
  job.cacheExpiry = std::isfinite(cacheExpirySeconds) ? std::max(0.0, cacheExpirySeconds) : 0.0;
  // With the time at 10 and a latency of 0.5, the first EndFrame at 10.5 or later releases the
  // job. Only the due time is fixed here; status and values are read when the worker runs, so a
  // Serve in between changes this fetch's answer.
  job.dueUnscaled = engine_.unscaledTime() + source_.latencySeconds;
  return job.task.task();
}

// Returns true once per batch of fetched values: with no fetch in between, a second call returns
// false and writes nothing.
bool LocalRemoteConfig::Activate() {
  std::lock_guard lock(mutex_);
  if (!fetchedPending_) return false;
  active_ = fetched_;
  fetchedPending_ = false;
  SaveCacheLocked();
  return true;
}

// An active value hides the default even when it is empty. A key found in neither map also gives
// an empty string, so callers cannot tell the two apart.
std::string LocalRemoteConfig::GetString(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (const auto found = active_.find(key); found != active_.end()) return found->second;
  if (const auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  return "";
}

FetchInfo LocalRemoteConfig::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

void LocalRemoteConfig::EndFrame() {
  if (!checks_.empty()) {
    // source() locks and unlocks by itself, so the continuations below run without the mutex, and
    // they all get this one status.
    const DependencyStatus status = source().status == ServedStatus::Unavailable
                                        ? DependencyStatus::UnavailableMissing
                                        : DependencyStatus::Available;
    // A continuation may start another check: that one waits for the next frame.
    std::vector<std::function<void(DependencyStatus)>> due;
    due.swap(checks_);
    for (auto& continuation : due) continuation(status);
  }

  // Locked only after the continuations, because they may call methods that take this
  // non-recursive mutex.
  std::unique_lock lock(mutex_);
  const double now = engine_.unscaledTime();
  int released = 0;
  for (Job& job : jobs_) {
    if (job.released || job.dueUnscaled > now) continue;
    job.released = true;
    // Clock and network state are sampled on the main thread and carried in the job, so RunLocked
    // needs nothing from the engine.
    job.localAtRelease = engine_.clock().SecondsAt(now);
    job.online = engine_.application().internetReachable();
    ++released;
  }
  // The worker needs this mutex to run a job. Waiting with it held would use up the whole wait,
  // and a worker that runs jobs inline would lock it twice on one thread.
  lock.unlock();
  if (released == 0) return;
  // One job per released fetch: the worker runs them in release order.
  for (int i = 0; i < released; ++i) worker_.Post([this] { RunNextReleased(); });
  // The wait comes first in the condition, so every frame that releases a fetch still waits; only
  // the message is limited to once.
  if (!worker_.WaitIdle(kCompletionWait) && !warnedSlow_) {
    warnedSlow_ = true;
    Log::Error("Remote config fetch completion still running after 2 s; the frame goes on without it");
  }
}

// The caller holds mutex_. Updates info_ and the fetched values, saves the cache, and returns how
// the task must end without ending it.
LocalRemoteConfig::Outcome LocalRemoteConfig::RunLocked(const Job& job) {
  const double now = job.localAtRelease;
  // An empty error ends the task as completed although info_ records a failure. Throttling uses
  // this: its caller sees a finished task and has to look at info() for the reason.
  auto fail = [&](FetchFailureReason reason, std::string error) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    const AsyncTask::State end = error.empty() ? AsyncTask::State::Completed : AsyncTask::State::Faulted;
    return Outcome{end, std::move(error)};
  };
  Outcome outcome{AsyncTask::State::Completed, {}};
  if (!job.online) {
    outcome = fail(FetchFailureReason::Error, "the network is unreachable");
  } else {
    switch (source_.status) {
      case ServedStatus::Unavailable:
        outcome = fail(FetchFailureReason::Error, "the service's dependencies are unavailable");
        break;
      case ServedStatus::Error:
        outcome = fail(FetchFailureReason::Error, "the server answered with an error");
        break;
      case ServedStatus::Throttled:
        // The client library reports throttling through the fetch information, not the task.
        info_.throttledEndTime = AtSeconds(now + source_.throttleSeconds);
        outcome = fail(FetchFailureReason::Throttled, "");
        break;
      // The task still completes, but no values arrive and the failure reason and fetch time keep
      // their earlier contents.
      case ServedStatus::Pending: info_.lastFetchStatus = LastFetchStatus::Pending; break;
      case ServedStatus::Success:
        info_.lastFetchStatus = LastFetchStatus::Success;
        // Times are device clock seconds and survive relaunches through the cache. With an expiry
        // of 3600 and a last read at 1000, a fetch at 4000 stops here since 3000 is below 3600,
        // while one at 4600 reads the source. A stop still counts as success but leaves fetchTime
        // and fetchedPending_ alone.
        if (lastSourceFetch_ && now - *lastSourceFetch_ < job.cacheExpiry)
          break;  // the cached values are fresh
        // Clearing first lets a key removed from the source disappear from the device at the next
        // activation.
        fetched_.clear();
        for (const auto& [key, value] : source_.values) fetched_[key] = value;
        fetchedPending_ = true;
        lastSourceFetch_ = now;
        info_.fetchTime = AtSeconds(now);
        break;
    }
  }
  SaveCacheLocked();
  return outcome;
}

void LocalRemoteConfig::RunNextReleased() {
  std::unique_lock lock(mutex_);
  const auto next = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.released; });
  if (next == jobs_.end()) return;  // dropped by Shutdown
  // The job leaves the queue before its task ends, so a continuation that asks fetchesInFlight
  // does not count its own fetch.
  Job job = std::move(*next);
  jobs_.erase(next);
  const Outcome outcome = RunLocked(job);
  lock.unlock();
  switch (outcome.end) {
    case AsyncTask::State::Faulted: job.task.SetFaulted(outcome.error); break;
    case AsyncTask::State::Canceled: job.task.SetCanceled(); break;
    default: job.task.SetCompleted(); break;
  }
}

void LocalRemoteConfig::Shutdown() {
  // The worker must stop before the queue is emptied, so that no run is still settling a job or
  // calling continuations when this returns.
  worker_.Stop();
  // Declared outside the locked block, so the dropped jobs are destroyed after the mutex is
  // released.
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(jobs_);
  }
  checks_.clear();
}

bool LocalRemoteConfig::Serve(const StringMap& values, ServedStatus status) {
  if (!sourcePath_.empty()) {
    // Keep the file's other keys (latency, throttle) as someone may have set them by hand.
    Json file = Json::object();
    try {
      JsonDocument doc;
      if (JsonDocument::Load(sourcePath_, doc) && doc.root().is_object()) file = doc.root();
    } catch (const ConfigError&) {
      // A malformed file was refused at start; the driver's answer replaces it.
    }
    file["status"] = ServedStatusName(status);
    Json served = Json::object();
    for (const auto& [key, value] : values) served[key] = value;
    file["values"] = std::move(served);
    std::string error;
    // The file is written before memory changes, so a failed save returns false and leaves the
    // served source as it was.
    if (!AtomicFile::Write(sourcePath_, file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n",
                           error)) {
      Log::Error("Remote config source not saved: " + error);
      return false;
    }
  }
  // Only status and values change in memory. A latency or throttle edited in the file meanwhile is
  // kept there, but takes effect only when a new service loads it.
  std::lock_guard lock(mutex_);
  source_.status = status;
  source_.values = values;
  return true;
}

RemoteSource LocalRemoteConfig::source() const {
  std::lock_guard lock(mutex_);
  return source_;
}

std::size_t LocalRemoteConfig::fetchesInFlight() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace zv
