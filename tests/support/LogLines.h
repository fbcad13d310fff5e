// The log as the tests read it: the texts of the lines written since a mark (Log::Next()).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace zv::testing {

// The texts of the lines since `mark`, oldest first; only those of `level` when one is given.
inline std::vector<std::string> LinesSince(std::int64_t mark, std::optional<LogLevel> level = std::nullopt) {
  std::vector<std::string> texts;
  for (const LogLine& l : Log::Since(mark))
    if (!level || l.level == *level) texts.push_back(l.text);
  return texts;
}

inline std::vector<std::string> ErrorsSince(std::int64_t mark) { return LinesSince(mark, LogLevel::Error); }

// A file a loader must refuse: its text, and the line and the words of the one error line it gets.
struct RefusedFile {
  const char* text;
  int line;
  const char* reason;
};

// Success when exactly one error line came since `mark` and it names `file` at `line` ("file:line: ")
// and says `reason`: how a refused file is reported.
inline ::testing::AssertionResult OneErrorAt(std::int64_t mark, const std::string& file, int line,
                                             const std::string& reason) {
  const std::vector<std::string> errors = ErrorsSince(mark);
  if (errors.size() != 1) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << errors.size() << " error lines:";
    for (const std::string& e : errors) failure << "\n  " << e;
    return failure;
  }
  const std::string where = file + ":" + std::to_string(line) + ": ";
  if (errors[0].find(where) == std::string::npos)
    return ::testing::AssertionFailure() << errors[0] << "\n  does not name " << where;
  if (errors[0].find(reason) == std::string::npos)
    return ::testing::AssertionFailure() << errors[0] << "\n  does not say " << reason;
  return ::testing::AssertionSuccess();
}

}  // namespace zv::testing
