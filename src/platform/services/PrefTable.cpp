// The preference table and its JSON body, exact for every value (floats included).
#include "platform/services/PrefTable.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/NumberText.h"

namespace zv {
namespace {
using nlohmann::json;

// Turns a sorted map of typed values into JSON text and back without losing a value's type. Encode
// walks the map and writes each value beside its type name; Decode uses that name to choose how
// ValueFromJson checks the value, then rebuilds the map through Put. Decoding is all or nothing:
// one bad entry rejects the whole table. Numbers that JSON cannot express, NaN and the infinities,
// travel as strings, which RealToJson writes and RealFromJson reads.
json RealToJson(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

// Any other string gives no value, so Decode refuses the table instead of reading the entry as
// zero.
std::optional<double> RealFromJson(const json& v) {
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  return std::nullopt;
}

json ValueToJson(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return std::get<std::int32_t>(value);
    // Widening 0.1f directly would print 0.10000000149011612, so the float goes through
    // ShortestDouble first.
    case PrefType::Float: return RealToJson(ShortestDouble(std::get<float>(value)));
    case PrefType::Double: return RealToJson(std::get<double>(value));
    case PrefType::Bool: return std::get<bool>(value);
    case PrefType::String: return std::get<std::string>(value);
  }
  return nullptr;
}

std::optional<PrefValue> ValueFromJson(PrefType type, const json& v) {
  switch (type) {
    case PrefType::Int:
      if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        // Must come before the signed range test: 18446744073709551615 read as int64 becomes -1,
        // which that test would accept.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())
          return std::nullopt;
        if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
          return PrefValue(static_cast<std::int32_t>(i));
      }
      return std::nullopt;
    case PrefType::Float:
      if (auto d = RealFromJson(v)) return PrefValue(static_cast<float>(*d));
      return std::nullopt;
    case PrefType::Double:
      if (auto d = RealFromJson(v)) return PrefValue(*d);
      return std::nullopt;
    case PrefType::Bool:
      if (v.is_boolean()) return PrefValue(v.get<bool>());
      return std::nullopt;
    case PrefType::String:
      if (v.is_string()) return PrefValue(v.get<std::string>());
      return std::nullopt;
  }
  return std::nullopt;
}
}  // namespace

// The pointer refers into the map: adding other keys leaves it valid, while erasing this key or
// clearing the table ends it.
const PrefValue* PrefTable::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefTable::Put(std::string_view key, PrefValue value) {
  // A key past the last one (every key of a file, read in order) is placed without a search.
  if (values_.empty() || values_.rbegin()->first < key) {
    values_.emplace_hint(values_.end(), std::string(key), std::move(value));
    return;
  }
  // lower_bound finds the first key not less than the new one, which is either the same key or the
  // entry to insert before. With a and c stored, putting b lands on c and inserts ahead of it.
  const auto it = values_.lower_bound(key);
  if (it != values_.end() && it->first == key)
    it->second = std::move(value);
  else
    values_.emplace_hint(it, std::string(key), std::move(value));
}

bool PrefTable::Erase(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

void PrefTable::ForEach(const std::function<void(const std::string&, const PrefValue&)>& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

std::string PrefTable::Encode() const {
  // One entry per line keeps the file readable and a diff of two saves small.
  std::string out = "{";
  bool first = true;
  ForEach([&](const std::string& key, const PrefValue& value) {
    out += first ? "\n" : ",\n";
    first = false;
    // KeyedPrefs refuses text that is not UTF-8; replacing keeps a stray byte from
    // throwing out of a save.
    out += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    out += ": ";
    out += json::array({PrefTypeName(TypeOf(value)), ValueToJson(value)})
               .dump(-1, ' ', false, json::error_handler_t::replace);
  });
  // An empty table still gives an opening and a closing brace, which Decode reads back as an empty
  // table.
  out += "\n}\n";
  return out;
}

std::optional<PrefTable> PrefTable::Decode(std::string_view body, std::string& error) {
  // With exceptions off, a parse failure comes back as a discarded value, tested next.
  const json doc = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = "the body is not valid JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the body is not a JSON object";
    return std::nullopt;
  }
  PrefTable table;
  for (const auto& [key, entry] : doc.items()) {
    std::optional<PrefType> type;
    // The shape is checked first, since entry[1] below may only be read from a two-element array.
    if (entry.is_array() && entry.size() == 2 && entry[0].is_string())
      type = ParsePrefType(entry[0].get_ref<const std::string&>());
    std::optional<PrefValue> value;
    if (type) value = ValueFromJson(*type, entry[1]);
    if (!value) {
      error = "the entry " + QuotedForLog(key) + " is not a [type, value] pair of a known type";
      return std::nullopt;
    }
    table.Put(key, std::move(*value));
  }
  return table;
}

}  // namespace zv
