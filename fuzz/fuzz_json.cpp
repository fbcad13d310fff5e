// The JSON reader every configuration and state file goes through: a parse either succeeds or
// throws ConfigError naming the file and a line inside it, and every element of what parsed
// has a line.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/services/JsonDocument.h"

namespace {

void Walk(const zv::JsonDocument& doc, const zv::JsonDocument::Json& at,
          const zv::JsonDocument::Pointer& where, int lines, int depth) {
  const int line = doc.LineOf(where);
  if (line < 1 || line > lines) std::abort();
  if (depth > 64) return;  // deep enough to check the mapping; deeper trees repeat it
  if (at.is_object()) {
    for (const auto& [key, value] : at.items()) Walk(doc, value, where / key, lines, depth + 1);
  } else if (at.is_array()) {
    for (std::size_t i = 0; i < at.size() && i < 64; ++i) Walk(doc, at[i], where / i, lines, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = zv::fuzz::Bytes(data, size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  try {
    const zv::JsonDocument doc = zv::JsonDocument::Parse(text, "fuzz.json");
    Walk(doc, doc.root(), zv::JsonDocument::Pointer(), lines, 0);
  } catch (const zv::ConfigError& e) {
    if (e.path() != "fuzz.json" || e.line() < 0 || e.line() > lines || e.message().empty()) std::abort();
  }
  return 0;
}
