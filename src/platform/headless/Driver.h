// The automation driver: JSON Lines in, one JSON answer per line out, in order.
// Everything a request can do lives in the CommandRegistry; the driver only parses,
// dispatches, words errors and knows `quit`.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/host/CommandRegistry.h"

namespace zv {

class Driver {
 public:
  // The longest request line, in bytes without its line break; longer lines are refused.
  static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

  // Both must outlive the driver.
  Driver(const CommandRegistry& registry, DriverHost& host) : registry_(registry), host_(host) {}

  // Answers every line of `in` on `out` (one line each, flushed) until end of input or a
  // `quit` request. Blank lines and comment lines (first visible character "#") get no
  // answer. A line longer than kMaxLineBytes is read past, never held whole, and refused.
  // Returns the process exit code (0).
  int Run(std::istream& in, std::ostream& out);

  // The answer to one request line, as one line of JSON without the line break. A line over
  // kMaxLineBytes, with a NUL byte or with a key given twice in one object is bad JSON.
  std::string Answer(std::string_view line);
  // A `quit` request has been answered.
  bool quitRequested() const { return quit_; }

 private:
  CommandAnswer Dispatch(const CommandAnswer& request);
  // The next line of `in` into line_ (false at end of input); a line too long to keep
  // leaves line_ empty and sets tooLong.
  bool ReadLine(std::istream& in, bool& tooLong);

  const CommandRegistry& registry_;
  DriverHost& host_;
  bool quit_ = false;
  std::string line_;
};

}  // namespace zv
