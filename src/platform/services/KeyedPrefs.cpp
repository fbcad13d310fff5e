// Typed reads and writes over a store's table, with the error lines for bad keys and types.
#include "platform/services/KeyedPrefs.h"

#include "platform/engine/Log.h"

namespace zv {

// Typed reads and writes share one set of keys whose type mismatch was logged. A read that finds
// another type adds the key and returns the fallback; an accepted Set or a DeleteKey takes it out,
// so a later mismatch is logged again. The values themselves live in the derived class, reached
// through Find, Put and Erase.
std::string KeyedPrefs::GetString(std::string_view key, std::string_view fallback) const {
  const PrefValue* v = Find(key);
  if (!v) return std::string(fallback);
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  ReportTypeMismatch(key, *v, PrefType::String);
  return std::string(fallback);
}

bool KeyedPrefs::Set(std::string_view key, PrefValue value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!IsValidUtf8(key) || (text && !IsValidUtf8(*text))) {
    Log::Error(label_ + ": the " + (IsValidUtf8(key) ? "value under the key " : "key ") + QuotedForLog(key) +
               " is not valid UTF-8 text; it was not stored");
    return false;
  }
  // Comes after the UTF-8 checks, so a refused value leaves both the stored entry and its logged
  // mark as they were.
  if (!reported_.empty())
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
  Put(key, std::move(value));
  return true;
}

bool KeyedPrefs::DeleteKey(std::string_view key) {
  if (!reported_.empty())
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
  return Erase(key);
}

void KeyedPrefs::ReportTypeMismatch(std::string_view key, const PrefValue& stored, PrefType wanted) const {
  if (reported_.count(key)) return;
  reported_.emplace(key);
  Log::Error(label_ + ": the key " + QuotedForLog(key) + " is stored as " + PrefTypeName(TypeOf(stored)) +
             ", not as " + PrefTypeName(wanted) + "; reading the default");
}

}  // namespace zv
