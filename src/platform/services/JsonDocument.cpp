// Parsing with positions: nlohmann reports a byte offset for syntax errors only, so the
// parser reads through an iterator that publishes how far it has got, and the parse
// callback notes the line of every key and array element as it is read.
#include "platform/services/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/services/AtomicFile.h"

namespace zv {
namespace {

// A character iterator that records, in a shared cursor, the furthest position read.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, const char** cursor) : at_(at), cursor_(cursor) {}
  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    ++at_;
    *cursor_ = at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const TrackingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char** cursor_;
};

// "[json.exception.parse_error.101] parse error at line 2, column 5: syntax error ..." ->
// "syntax error ...": the file and line are written by ConfigError itself.
std::string SyntaxMessage(const std::string& what) {
  const auto column = what.find("column ");
  if (column != std::string::npos) {
    const auto colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const auto tag = what.find("] ");
  return tag == std::string::npos ? what : what.substr(tag + 2);
}

std::string Describe(const JsonDocument::Pointer& at) {
  const std::string text = at.to_string();
  return text.empty() ? "the file" : "'" + text.substr(1) + "'";
}

}  // namespace

ConfigError::ConfigError(std::string path, int line, const std::string& message)
    : std::runtime_error(path + ":" + std::to_string(line) + ": " + message),
      path_(std::move(path)),
      line_(line),
      message_(message) {}

int LineAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

JsonDocument JsonDocument::Parse(std::string_view text, std::string path) {
  JsonDocument doc;
  doc.path_ = std::move(path);
  const char* cursor = text.data();
  struct Frame {
    bool array;
    std::size_t next = 0;
    std::string child;  // pointer token of the element being read
  };
  std::vector<Frame> frames;
  // Lines are counted on from where the last count stopped (the cursor only moves forward),
  // so that a large file is read once, not once per element.
  std::size_t countedTo = 0;
  int linesBefore = 1;
  auto lineAt = [&](std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset < countedTo) return LineAt(text, offset);
    linesBefore += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(countedTo),
                                               text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    countedTo = offset;
    return linesBefore;
  };
  auto cursorOffset = [&] { return static_cast<std::size_t>(cursor - text.data()); };
  auto pointerText = [&] {
    std::string p;
    for (const Frame& f : frames) p += "/" + f.child;
    return p;
  };
  auto note = [&] {
    // The cursor stands just past the token that raised the event: its last byte's line.
    const std::size_t offset = cursorOffset();
    doc.lines_.emplace(pointerText(), lineAt(offset == 0 ? 0 : offset - 1));
  };
  auto nextElement = [&] {
    if (frames.empty() || !frames.back().array) return;
    frames.back().child = std::to_string(frames.back().next++);
    note();
  };
  auto callback = [&](int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        if (frames.size() >= kMaxDepth) {
          const std::size_t offset = cursorOffset();
          throw ConfigError(doc.path_, lineAt(offset == 0 ? 0 : offset - 1),
                            "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        nextElement();
        frames.push_back({event == E::array_start, 0, {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case E::key: {
        std::string token = parsed.get<std::string>();
        std::string escaped;
        for (char c : token)
          escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
        frames.back().child = std::move(escaped);
        note();
        break;
      }
      case E::value: nextElement(); break;
    }
    return true;
  };
  doc.lines_.emplace("", 1);
  try {
    doc.root_ = Json::parse(TrackingIterator(text.data(), &cursor),
                            TrackingIterator(text.data() + text.size(), &cursor), callback);
  } catch (const Json::parse_error& e) {
    const std::size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    throw ConfigError(doc.path_, LineAt(text, byte), SyntaxMessage(e.what()));
  } catch (const Json::exception& e) {
    // A number too large for a double ("1e400") is reported as out of range, with no offset.
    const std::size_t offset = cursorOffset();
    throw ConfigError(doc.path_, LineAt(text, offset == 0 ? 0 : offset - 1), SyntaxMessage(e.what()));
  }
  return doc;
}

bool JsonDocument::Load(const std::string& path, JsonDocument& out) {
  const AtomicFile::ReadResult read = AtomicFile::Read(path, kMaxFileBytes);
  if (read.status == AtomicFile::ReadStatus::Missing) return false;
  if (read.status == AtomicFile::ReadStatus::Failed) throw ConfigError(path, 0, read.error);
  out = Parse(read.bytes, path);
  return true;
}

int JsonDocument::LineOf(const Pointer& at) const {
  for (Pointer p = at;; p = p.parent_pointer()) {
    const auto found = lines_.find(p.to_string());
    if (found != lines_.end()) return found->second;
    if (p.empty()) return 1;
  }
}

void JsonDocument::Fail(const Pointer& at, const std::string& message) const {
  throw ConfigError(path_, LineOf(at), message);
}

const JsonDocument::Json& JsonDocument::RequireObject(const Pointer& at,
                                                      std::initializer_list<std::string_view> allowed) const {
  const Json& v = root_.at(at);
  if (!v.is_object()) Fail(at, Describe(at) + " must be a JSON object");
  for (const auto& [key, value] : v.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      Fail(at / key, "unknown key " + Describe(at / key));
  }
  return v;
}

const JsonDocument::Json& JsonDocument::RequireString(const Pointer& at) const {
  const Json& v = root_.at(at);
  if (!v.is_string()) Fail(at, Describe(at) + " must be a string");
  return v;
}

double JsonDocument::RequireNumber(const Pointer& at, double low, double high) const {
  const Json& v = root_.at(at);
  if (!v.is_number()) Fail(at, Describe(at) + " must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < low || d > high) {
    char bounds[64];
    if (std::isfinite(high))
      std::snprintf(bounds, sizeof bounds, "from %.15g to %.15g", low, high);
    else
      std::snprintf(bounds, sizeof bounds, "≥ %g", low);
    Fail(at, Describe(at) + " must be a number " + bounds + ", got " + v.dump());
  }
  return d;
}

}  // namespace zv
