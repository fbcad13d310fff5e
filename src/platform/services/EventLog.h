// The record of everything the app sent to the analytics and attribution services: one JSON
// line per entry in analytics.jsonl and attribution.jsonl of the data folder, and the same
// entries in memory for the driver. Both files share one sequence number "n", so one
// `since` reads both; the numbers go on across launches (they are read back at start).
// Safe to call from any thread.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

enum class EventStream { Analytics, Attribution };

struct EventRecord {
  std::int64_t n;
  EventStream stream;
  nlohmann::ordered_json entry;  // the line as written: "n" first, then the fields in order
};

class EventLog {
 public:
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr const char* kAttributionFile = "attribution.jsonl";
  // The most recent entries, kept in memory for the driver (the files keep everything). Kept
  // small: an entry costs about 1 KB, and ad revenue alone adds one every few seconds, so a
  // long session must not carry its whole history (nor a launch read it all back).
  static constexpr std::size_t kMaxKept = 1000;

  // Reads back and then appends to the two files in `dataDir`; an empty `dataDir` keeps the
  // entries in memory only. A file with a line that is not an entry is moved aside with one
  // error line, and its entries are lost to the driver (never to the file system).
  explicit EventLog(const std::string& dataDir);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Writes one entry: {"n": <next>, ...fields in their order}. Returns its number.
  std::int64_t Append(EventStream stream, const nlohmann::ordered_json& fields);
  // Entries with n >= since, in order.
  std::vector<EventRecord> Since(std::int64_t since) const;
  // Number the next entry will get.
  std::int64_t next() const;

 private:
  struct Sink {
    std::string path;
    std::FILE* file = nullptr;
  };
  void Restore(EventStream stream, Sink& sink, std::vector<EventRecord>& into);
  void Keep(EventRecord record);

  mutable std::mutex mutex_;
  Sink sinks_[2];
  std::deque<EventRecord> kept_;
  std::int64_t next_ = 0;
};

}  // namespace zv
