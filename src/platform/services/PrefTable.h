// The in-memory table of typed preference values that both stores keep after their
// first load, and its JSON text form (the body of both files).
//
// Body format: one JSON object, one entry per line, sorted by key, each entry
//   "key": ["<type>", value]
// with <type> one of int, float, double, bool, string. Numbers are written in their
// shortest exact form; non-finite floats and doubles as the strings "NaN",
// "Infinity" and "-Infinity". Keys and strings are UTF-8.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <map>

#include "platform/services/PrefValue.h"

namespace zv {

class PrefTable {
 public:
  // Null when the key is absent. Never allocates: lookups compare the view directly.
  const PrefValue* Find(std::string_view key) const;
  void Put(std::string_view key, PrefValue value);
  bool Erase(std::string_view key);
  void Clear() { values_.clear(); }
  std::size_t size() const { return values_.size(); }
  // Visits every entry in key order.
  void ForEach(const std::function<void(const std::string&, const PrefValue&)>& visit) const;

  std::string Encode() const;
  // Null, with the reason in `error`, when `body` is not a well-formed table.
  static std::optional<PrefTable> Decode(std::string_view body, std::string& error);

 private:
  // Sorted, as the file is: a save walks it in order, a load appends in order, and a
  // look-up takes logarithmic time whatever the keys (no hash to collide).
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace zv
