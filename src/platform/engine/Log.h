// The engine log: information and error lines, kept in memory for the driver and
// tests and echoed to standard error. Safe to call from any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class LogLevel { Info, Error };

struct LogLine {
  std::int64_t n;  // 0-based sequence number since process start (or the last Clear)
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  // An error line the first time `topic` comes since the process started (or the last
  // Clear); later ones are dropped, so a failure that repeats on every save is told once.
  static void ErrorOnce(std::string_view topic, std::string_view text);
  // Lines with n >= since, in order.
  static std::vector<LogLine> Since(std::int64_t since);
  // Sequence number the next line will get.
  static std::int64_t Next();
  static void Clear();
  // Echo to standard error (on by default; tests may turn it off).
  static void SetEcho(bool echo);
  // Booleans inside log texts are written "True" or "False".
  static const char* Bool(bool b) { return b ? "True" : "False"; }
  // Keeps at most this many lines in memory; older ones are dropped (numbers go on).
  static constexpr std::size_t kMaxKept = 100000;
};

}  // namespace zv
