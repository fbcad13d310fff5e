// Shared fixtures of the store tests: file contents, and the error lines logged since a mark.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/ScratchFolder.h"

namespace zv::testing {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::vector<std::string> ErrorsSince(std::int64_t mark) {
  std::vector<std::string> errors;
  for (const LogLine& line : Log::Since(mark))
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  return errors;
}

}  // namespace zv::testing
