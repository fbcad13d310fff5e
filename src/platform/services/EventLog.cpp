// Appends go through one buffered FILE per log, flushed after every line so that a killed
// process loses nothing it has reported; each line is written with one call.
#include "platform/services/EventLog.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

int Index(EventStream stream) { return stream == EventStream::Analytics ? 0 : 1; }

}  // namespace

EventLog::EventLog(const std::string& dataDir) {
  if (dataDir.empty()) return;
  sinks_[0].path = dataDir + "/" + kAnalyticsFile;
  sinks_[1].path = dataDir + "/" + kAttributionFile;
  std::vector<EventRecord> restored;
  Restore(EventStream::Analytics, sinks_[0], restored);
  Restore(EventStream::Attribution, sinks_[1], restored);
  std::sort(restored.begin(), restored.end(), [](const EventRecord& a, const EventRecord& b) { return a.n < b.n; });
  for (EventRecord& r : restored) {
    next_ = std::max(next_, r.n + 1);
    Keep(std::move(r));
  }
  for (Sink& sink : sinks_) {
    sink.file = std::fopen(sink.path.c_str(), "ae");
    if (!sink.file) Log::Error("Cannot open the event log " + sink.path + " for writing; its events stay in memory");
  }
}

EventLog::~EventLog() {
  for (Sink& sink : sinks_)
    if (sink.file) std::fclose(sink.file);
}

void EventLog::Restore(EventStream stream, Sink& sink, std::vector<EventRecord>& into) {
  const AtomicFile::ReadResult read = AtomicFile::Read(sink.path);
  if (read.status == AtomicFile::ReadStatus::Missing) return;
  std::string problem;
  std::vector<EventRecord> found;
  if (read.status == AtomicFile::ReadStatus::Failed) {
    problem = read.error;
  } else {
    std::string_view rest = read.bytes;
    for (int line = 1; !rest.empty() && problem.empty(); ++line) {
      const auto end = rest.find('\n');
      const std::string_view text = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (text.empty()) continue;
      try {
        JsonDocument doc = JsonDocument::Parse(text, sink.path);
        const auto& root = doc.root();
        const auto n = root.is_object() ? root.find("n") : root.end();
        if (n == root.end() || !n->is_number_integer() || n->get<std::int64_t>() < 0)
          throw ConfigError(sink.path, 1, "an entry must be a JSON object with a whole number \"n\" ≥ 0");
        found.push_back({n->get<std::int64_t>(), stream, root});
      } catch (const ConfigError& e) {
        problem = sink.path + ":" + std::to_string(line) + ": " + e.message();
      }
    }
  }
  if (problem.empty()) {
    into.insert(into.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return;
  }
  std::string error;
  const auto aside = AtomicFile::MoveAside(sink.path, error);
  Log::Error("Event log refused: " + problem + (aside ? "; moved aside to " + *aside : "; " + error));
}

void EventLog::Keep(EventRecord record) {
  kept_.push_back(std::move(record));
  if (kept_.size() > kMaxKept) kept_.pop_front();
}

std::int64_t EventLog::Append(EventStream stream, const nlohmann::ordered_json& fields) {
  std::lock_guard lock(mutex_);
  nlohmann::ordered_json entry = nlohmann::ordered_json::object();
  entry["n"] = next_;
  for (const auto& [key, value] : fields.items()) entry[key] = value;
  Sink& sink = sinks_[Index(stream)];
  if (sink.file) {
    const std::string line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), sink.file) != line.size() || std::fflush(sink.file) != 0) {
      Log::Error("Cannot write to the event log " + sink.path + "; its events stay in memory");
      std::fclose(sink.file);
      sink.file = nullptr;
    }
  }
  Keep({next_, stream, std::move(entry)});
  return next_++;
}

std::vector<EventRecord> EventLog::Since(std::int64_t since) const {
  std::lock_guard lock(mutex_);
  std::vector<EventRecord> out;
  const auto first = std::lower_bound(kept_.begin(), kept_.end(), since,
                                      [](const EventRecord& r, std::int64_t n) { return r.n < n; });
  out.assign(first, kept_.end());
  return out;
}

std::int64_t EventLog::next() const {
  std::lock_guard lock(mutex_);
  return next_;
}

}  // namespace zv
