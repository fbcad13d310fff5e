// The typed preference API shared by the tamper-resistant store and the plain
// preferences: get with a default, set, has-key, delete-key and save, for int32,
// float, double, bool and string. Each value is kept with its type.
//
// Implementations keep every value in memory after their first load: getters and
// has-key never touch the disk. Main thread only; no locks.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/services/PrefValue.h"

namespace zv {

class KeyedPrefs {
 public:
  // `label` starts every log line of this store ("SecurePrefs", "PlainPrefs").
  explicit KeyedPrefs(std::string label) : label_(std::move(label)) {}
  virtual ~KeyedPrefs() = default;
  KeyedPrefs(const KeyedPrefs&) = delete;
  KeyedPrefs& operator=(const KeyedPrefs&) = delete;

  // The stored value, or `fallback` when the key is missing. A value of another type
  // under the key also yields `fallback`, with one error line per key until it is
  // written again. The fallback is never written back.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const { return Get(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const { return Get(key, fallback); }
  double GetDouble(std::string_view key, double fallback) const { return Get(key, fallback); }
  bool GetBool(std::string_view key, bool fallback) const { return Get(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const;

  // Keeps the value (and its type, replacing any earlier one) in memory; Save writes
  // it. False, with an error line, when the key or the text is not valid UTF-8: such
  // a value could not be written, so it is not taken.
  bool SetInt(std::string_view key, std::int32_t value) { return Set(key, PrefValue(value)); }
  bool SetFloat(std::string_view key, float value) { return Set(key, PrefValue(value)); }
  bool SetDouble(std::string_view key, double value) { return Set(key, PrefValue(value)); }
  bool SetBool(std::string_view key, bool value) { return Set(key, PrefValue(value)); }
  bool SetString(std::string_view key, std::string_view value) {
    return Set(key, PrefValue(std::string(value)));
  }
  bool Set(std::string_view key, PrefValue value);

  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
  // Forgets the key in memory; the next Save removes it from disk. True if it existed.
  bool DeleteKey(std::string_view key);

  // Writes every value to disk atomically. True once the data is durable; false with
  // an error line otherwise (the file on disk is then the previous one, unchanged).
  virtual bool Save() = 0;
  // As Save, but without waiting for the disk where the store can write in the background: the
  // values are written soon after, and a later Save, or the store's end, completes it. False
  // only when the save is refused. For saves made between frames that nobody waits on.
  virtual bool SaveSoon() { return Save(); }

  // The entry under `key` with its type, or null. Valid until the next set or delete.
  virtual const PrefValue* Find(std::string_view key) const = 0;
  // Visits every entry in key order.
  virtual void ForEach(const std::function<void(const std::string&, const PrefValue&)>& visit) const = 0;

  const std::string& label() const { return label_; }

 protected:
  virtual void Put(std::string_view key, PrefValue value) = 0;
  virtual bool Erase(std::string_view key) = 0;

 private:
  template <class T>
  T Get(std::string_view key, T fallback) const {
    const PrefValue* v = Find(key);
    if (!v) return fallback;
    if (const T* typed = std::get_if<T>(v)) return *typed;
    ReportTypeMismatch(key, *v, PrefTypeOf<T>());
    return fallback;
  }
  void ReportTypeMismatch(std::string_view key, const PrefValue& stored, PrefType wanted) const;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::string label_;
  // Keys whose type mismatch was logged, so that a value read every frame logs once.
  mutable std::unordered_set<std::string, Hash, std::equal_to<>> reported_;
};

}  // namespace zv
