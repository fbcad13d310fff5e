// Type names and the UTF-8 checks that keep every stored text writable as JSON.
#include "platform/services/PrefValue.h"

#include <cstdio>

namespace zv {

// Maps values and type names to PrefType and walks text one UTF-8 sequence at a time.
// Utf8SequenceAt does the decoding for both text helpers: IsValidUtf8 stops at the first 0 it
// returns, while QuotedForLog escapes that byte and goes on. TypeOf casts the variant's index, so
// it holds only while the alternatives and the enum share one order.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::Double: return "double";
    case PrefType::Bool: return "bool";
    case PrefType::String: return "string";
  }
  return "?";
}

std::optional<PrefType> ParsePrefType(std::string_view name) {
  for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::Double, PrefType::Bool, PrefType::String})
    if (name == PrefTypeName(t)) return t;
  return std::nullopt;
}

namespace {
// Length of the well-formed UTF-8 sequence at text[i], or 0 (overlongs, surrogates and
// code points above U+10FFFF are refused, as JSON writers refuse them).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  std::size_t len;
  // Some lead bytes narrow the second byte's range: after E0 it must be at least A0, so E0 80 80,
  // an overlong NUL, yields 0.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF)
    len = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the continuation bytes are read, or a sequence cut off by the end would index
  // past the text.
  if (i + len > text.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return len;
}
}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string QuotedForLog(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceAt(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    // Quote and backslash are escaped too, so the closing quote stays unambiguous; a tab comes out
    // as \x09.
    if (n == 0 || c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  out += '"';
  return out;
}

}  // namespace zv
