// A stored preference value with its type, and the text helpers the stores and the
// driver share (type names, UTF-8 checks, printable keys for log lines).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zv {

enum class PrefType { Int, Float, Double, Bool, String };

// The alternatives are in PrefType order, so index() == static_cast<int>(type).
using PrefValue = std::variant<std::int32_t, float, double, bool, std::string>;

PrefType TypeOf(const PrefValue& value);

template <class T>
constexpr PrefType PrefTypeOf() {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return PrefType::Int;
  else if constexpr (std::is_same_v<T, float>)
    return PrefType::Float;
  else if constexpr (std::is_same_v<T, double>)
    return PrefType::Double;
  else if constexpr (std::is_same_v<T, bool>)
    return PrefType::Bool;
  else {
    static_assert(std::is_same_v<T, std::string>, "not a stored preference type");
    return PrefType::String;
  }
}

// "int", "float", "double", "bool", "string": the names of the file format and the driver.
const char* PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view name);

bool IsValidUtf8(std::string_view text);
// The text in double quotes with invalid UTF-8 bytes and control characters written as
// \xNN, so that any key can go into a log line (and from there into JSON).
std::string QuotedForLog(std::string_view text);

}  // namespace zv
