// Process-wide log buffer behind a mutex: the remote-configuration worker logs too.
#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <set>

namespace zv {
namespace {
// Appends numbered lines to a bounded queue, from which readers copy those at or after a given
// number. Both severities go through one writer, which locks, echoes if enabled, then stores. The
// single shared state is touched only under its mutex.
struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::int64_t next = 0;
  bool echo = true;
  std::set<std::string, std::less<>> told;  // the topics of ErrorOnce
};
// Built on the first call, thread-safely, so logging already works during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}
void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(text.size()), text.data());
  }
  s.lines.push_back({s.next++, level, std::string(text)});
  // Numbers never shift: after 100001 lines the front has n = 1 and next is 100001.
  if (s.lines.size() > Log::kMaxKept) s.lines.pop_front();
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::ErrorOnce(std::string_view topic, std::string_view text) {
  {
    // The lock must end with this block, since Write takes the same non-recursive mutex.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.told.emplace(topic).second) return;
  }
  Write(LogLevel::Error, text);
}

std::vector<LogLine> Log::Since(std::int64_t since) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<LogLine> out;
  for (const LogLine& l : s.lines)
    if (l.n >= since) out.push_back(l);
  return out;
}

std::int64_t Log::Next() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.next;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
  s.told.clear();
  s.next = 0;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace zv
