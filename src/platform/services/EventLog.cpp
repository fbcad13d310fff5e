// Appends go through one buffered FILE per log, flushed after every line so that a killed
// process loses nothing it has reported; each line is written with one call. A launch reads
// each file backwards from its end, a chunk at a time, until it holds the lines it keeps.
#include "platform/services/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/OrderedJson.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

int Index(EventStream stream) { return stream == EventStream::Analytics ? 0 : 1; }

// The last bytes of the file behind `fd`: back from `size` until they hold more than `lines`
// line ends, the file starts or kMaxTailBytes are read. `start` is their offset in the file.
bool ReadTail(int fd, std::uint64_t size, std::size_t lines, std::string& out, std::uint64_t& start) {
  std::vector<std::string> chunks;
  std::size_t ends = 0, total = 0;
  start = size;
  while (start > 0 && ends <= lines && total < EventLog::kMaxTailBytes) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, start));
    start -= n;
    std::string chunk(n, '\0');
    for (std::size_t got = 0; got < n;) {
      const ssize_t r = ::pread(fd, chunk.data() + got, n - got, static_cast<off_t>(start + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    ends += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), '\n'));
    total += n;
    chunks.push_back(std::move(chunk));
  }
  out.clear();
  out.reserve(total);
  for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) out += *c;
  return true;
}

// Whether `n` is a whole number too large to be an entry's number.
bool OutOfRange(const JsonDocument::Json& n) {
  if (n.is_number_unsigned())
    return n.get<std::uint64_t>() > static_cast<std::uint64_t>(EventLog::kMaxNumber);
  return n.is_number_integer() && n.get<std::int64_t>() > EventLog::kMaxNumber;
}

// One line of a log as an entry; null with the reason in `problem` (and `outOfRange` set
// when it is an entry but for its number).
std::optional<EventRecord> ParseEntry(EventStream stream, const std::string& path, std::string_view text,
                                      std::string& problem, bool& outOfRange) {
  outOfRange = false;
  try {
    JsonDocument doc = JsonDocument::Parse(text, path);
    const auto& root = doc.root();
    const auto n = root.is_object() ? root.find("n") : root.end();
    if (n != root.end() && OutOfRange(*n)) {
      outOfRange = true;
      problem = "its number " + n->dump() + " is above " + std::to_string(EventLog::kMaxNumber);
      return std::nullopt;
    }
    if (n == root.end() || !n->is_number_integer() || n->get<std::int64_t>() < 0)
      throw ConfigError(path, 1, "an entry must be a JSON object with a whole number \"n\" ≥ 0");
    return EventRecord{n->get<std::int64_t>(), stream, root};
  } catch (const ConfigError& e) {
    problem = e.message();
    return std::nullopt;
  }
}

struct Line {
  std::string_view text;
  std::uint64_t offset;  // in the file
};

}  // namespace

EventLog::EventLog(const std::string& dataDir) {
  if (dataDir.empty()) return;
  sinks_[0].path = dataDir + "/" + kAnalyticsFile;
  sinks_[1].path = dataDir + "/" + kAttributionFile;
  std::vector<EventRecord> restored;
  Open(EventStream::Analytics, sinks_[0], restored);
  Open(EventStream::Attribution, sinks_[1], restored);
  std::sort(restored.begin(), restored.end(),
            [](const EventRecord& a, const EventRecord& b) { return a.n < b.n; });
  for (EventRecord& r : restored) {
    next_ = std::max(next_, r.n + 1);
    Keep(std::move(r));
  }
}

EventLog::~EventLog() {
  for (Sink& sink : sinks_)
    if (sink.file) std::fclose(sink.file);
}

void EventLog::Open(EventStream stream, Sink& sink, std::vector<EventRecord>& into) {
  // Never through a link: appending to whatever a link in the folder names could damage any
  // file of the user's.
  constexpr int kFlags = O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW;
  std::string error;
  int fd = AtomicFile::OpenRegular(sink.path, kFlags, 0600, error);
  struct stat st {};
  if (fd >= 0 && (::fchmod(fd, 0600) != 0 || ::fstat(fd, &st) != 0)) {
    error = "cannot use " + sink.path + ": " + std::strerror(errno);
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    Log::Error("Event log refused: " + error + "; its events stay in memory");
    return;
  }
  std::string problem;
  if (!Restore(stream, sink.path, fd, static_cast<std::uint64_t>(st.st_size), into, problem)) {
    ::close(fd);
    std::string moveError;
    const auto aside = AtomicFile::MoveAside(sink.path, moveError);
    Log::Error("Event log refused: " + problem + (aside ? "; moved aside to " + *aside : "; " + moveError));
    fd = aside ? AtomicFile::OpenRegular(sink.path, kFlags, 0600, error) : -1;
  }
  if (fd >= 0) sink.file = ::fdopen(fd, "a");
  if (!sink.file) {
    if (fd >= 0) ::close(fd);
    Log::Error("Cannot open the event log " + sink.path + " for writing; its events stay in memory");
  }
}

bool EventLog::Restore(EventStream stream, const std::string& path, int fd, std::uint64_t size,
                       std::vector<EventRecord>& into, std::string& problem) {
  std::string tail;
  std::uint64_t start = 0;
  if (!ReadTail(fd, size, kMaxKept, tail, start)) {
    problem = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string_view text = tail;
  std::uint64_t offset = start;
  if (start > 0) {  // the first bytes are the end of a line not read whole
    const auto end = text.find('\n');
    const std::size_t skip = end == std::string_view::npos ? text.size() : end + 1;
    text.remove_prefix(skip);
    offset += skip;
  }
  std::vector<Line> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back({text.substr(0, end), offset});
    const std::size_t used = end == std::string_view::npos ? text.size() : end + 1;
    text.remove_prefix(used);
    offset += used;
  }
  // A last line without its line end was cut short while being written.
  const bool tornLast = !tail.empty() && tail.back() != '\n' && !lines.empty();
  // Line numbers are known only when the file was read from its start.
  const auto where = [&](std::size_t i) {
    return start == 0 ? path + ":" + std::to_string(i + 1)
                      : path + " (at byte " + std::to_string(lines[i].offset) + ")";
  };
  std::vector<EventRecord> found;
  const std::size_t first = lines.size() > kMaxKept ? lines.size() - kMaxKept : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (lines[i].text.empty()) continue;
    std::string reason;
    bool outOfRange = false;
    auto record = ParseEntry(stream, path, lines[i].text, reason, outOfRange);
    const bool last = i + 1 == lines.size();
    // Whole but for its line end: kept, and ended so that the next entry starts a line.
    if (record && last && tornLast && ::write(fd, "\n", 1) != 1) record.reset();
    if (!record && last && tornLast) {
      if (::ftruncate(fd, static_cast<off_t>(lines[i].offset)) != 0) {
        problem = where(i) + ": a torn last line that cannot be cut off: " + std::strerror(errno);
        return false;
      }
      Log::Error("Event log " + where(i) +
                 ": dropped its last line, cut short by a write that did not finish (" +
                 std::to_string(lines[i].text.size()) + " bytes)");
      continue;
    } else if (outOfRange) {  // numbered past what the log can count to: left out, as a torn line
      Log::Error("Event log " + where(i) + ": skipped an entry, " + reason);
      continue;
    } else if (!record) {
      problem = where(i) + ": " + reason;
      return false;
    }
    if (record) found.push_back(std::move(*record));
  }
  into.insert(into.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  return true;
}

void EventLog::Keep(EventRecord record) {
  kept_.push_back(std::move(record));
  if (kept_.size() > kMaxKept) kept_.pop_front();
}

std::int64_t EventLog::Append(EventStream stream, const OrderedJson& fields) {
  std::lock_guard lock(mutex_);
  OrderedJson entry = OrderedJson::object();
  entry["n"] = next_;
  for (const auto& [key, value] : fields.items()) entry[key] = value;
  Sink& sink = sinks_[Index(stream)];
  if (sink.file) {
    const std::string line = entry.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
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
