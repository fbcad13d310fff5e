// A parsed JSON configuration or state file that remembers where each key and array element
// stands, so that a refusal can name the file, the line and what is wrong with it.
#pragma once
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/OrderedJson.h"

namespace zv {

// A file refused as malformed. what() is "<path>:<line>: <message>" (line 0 when unknown).
class ConfigError : public std::runtime_error {
 public:
  ConfigError(std::string path, int line, const std::string& message);
  const std::string& path() const { return path_; }
  int line() const { return line_; }
  // The message without the path and line.
  const std::string& message() const { return message_; }

 private:
  std::string path_;
  int line_;
  std::string message_;
};

class JsonDocument {
 public:
  using Json = OrderedJson;
  using Pointer = Json::json_pointer;

  // Deepest nesting of objects and arrays accepted; no file of the game needs more than a few.
  static constexpr std::size_t kMaxDepth = 64;
  // Largest file Load reads: the game's files are a few kilobytes, and every element costs
  // its line entry in memory.
  static constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;

  // Parses `text` (keys keep their file order); `path` only names the file in errors.
  // Throws ConfigError on a syntax error, a number too large for a double or nesting deeper
  // than kMaxDepth, with the line of the offending byte.
  static JsonDocument Parse(std::string_view text, std::string path);
  // Reads and parses the file. Returns false when it does not exist; throws ConfigError
  // when it cannot be read, is not a regular file, is larger than kMaxFileBytes or does not
  // parse.
  static bool Load(const std::string& path, JsonDocument& out);

  const Json& root() const { return root_; }
  const std::string& path() const { return path_; }
  // Line of the element at `at` (the line of its key inside an object), or of its nearest
  // ancestor that has one; 1-based.
  int LineOf(const Pointer& at) const;
  // Throws ConfigError for the element at `at`.
  [[noreturn]] void Fail(const Pointer& at, const std::string& message) const;

  // Checks shared by the readers of these files; each fails with a message naming the key.
  // The object at `at`, whose keys must all be among `allowed`.
  const Json& RequireObject(const Pointer& at, std::initializer_list<std::string_view> allowed) const;
  const Json& RequireString(const Pointer& at) const;
  // A finite number of at least `low` and at most `high`.
  double RequireNumber(const Pointer& at, double low,
                       double high = std::numeric_limits<double>::infinity()) const;

 private:
  Json root_;
  std::string path_;
  std::map<std::string, int> lines_;  // JSON pointer text -> line
};

// Line (1-based) of the byte at `offset` in `text`.
int LineAt(std::string_view text, std::size_t offset);

}  // namespace zv
