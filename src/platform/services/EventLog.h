// The record of everything the app sent to the analytics and attribution services: one JSON
// line per entry in analytics.jsonl and attribution.jsonl of the data folder, and the same
// entries in memory for the driver. Both files share one sequence number "n", so one
// `since` reads both; the numbers go on across launches (they are read back at start).
// A launch reads only the end of each file (the entries it keeps), so its cost does not grow
// with the history. The files are mode 0600. Safe to call from any thread.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/OrderedJson.h"

namespace zv {

enum class EventStream { Analytics, Attribution };

struct EventRecord {
  std::int64_t n;
  EventStream stream;
  OrderedJson entry;  // the line as written: "n" first, then the fields in order
};

class EventLog {
 public:
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  static constexpr const char* kAttributionFile = "attribution.jsonl";
  // The most recent entries, kept in memory for the driver (the files keep everything). Kept
  // small: an entry costs about 1 KB, and ad revenue alone adds one every few seconds, so a
  // long session must not carry its whole history (nor a launch read it all back).
  static constexpr std::size_t kMaxKept = 1000;
  // Most bytes read back from the end of one file at launch, whatever its lines' lengths.
  static constexpr std::size_t kMaxTailBytes = 8 * 1024 * 1024;
  // The largest entry number a log may hold (2^53 - 1: exact in every JSON reader, and far
  // beyond any log's life). A line with a larger one is skipped at launch, with one error line,
  // so the numbering never overflows.
  static constexpr std::int64_t kMaxNumber = (std::int64_t{1} << 53) - 1;

  // Reads back the last entries of the two files in `dataDir`, then appends to them; an empty
  // `dataDir` keeps the entries in memory only. A last line cut short by a write that did not
  // finish (a full disk, a kill) is dropped from the file with one error line. A file with
  // another line that is not an entry is moved aside with one error line, and its entries
  // are lost to the driver (never to the file system). A file that is not a regular file, or
  // is a link, is refused with one error line and left alone; its stream's new entries stay in
  // memory.
  explicit EventLog(const std::string& dataDir);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Writes one entry: {"n": <next>, ...fields in their order}. Returns its number.
  std::int64_t Append(EventStream stream, const OrderedJson& fields);
  // Entries with n >= since, in order.
  std::vector<EventRecord> Since(std::int64_t since) const;
  // Number the next entry will get.
  std::int64_t next() const;

 private:
  struct Sink {
    std::string path;
    std::FILE* file = nullptr;
  };
  // Opens the sink's file and reads its last entries into `into`.
  void Open(EventStream stream, Sink& sink, std::vector<EventRecord>& into);
  // Reads the file behind `fd` (size `size`); false with the reason in `problem` when a line
  // other than the last is not an entry. A torn last line is cut off the file.
  bool Restore(EventStream stream, const std::string& path, int fd, std::uint64_t size,
               std::vector<EventRecord>& into, std::string& problem);
  void Keep(EventRecord record);

  mutable std::mutex mutex_;
  Sink sinks_[2];
  std::deque<EventRecord> kept_;
  std::int64_t next_ = 0;
};

}  // namespace zv
