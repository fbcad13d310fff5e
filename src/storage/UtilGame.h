// The game's only way to its stored values: composed keys over the engine's
// tamper-resistant store, plus small device utilities (network reachability, local
// clock arithmetic, label colours).
//
// Composed keys (an external format: the next version of the app must find them):
//   child-keyed ("Data" functions)  key + "_" + child + "_" + application identifier
//   plain                            key + "_none_" + application identifier
// so child "none" makes both families address the same entry. Nothing is escaped.
// The identifier is read from the engine on every call. Every setter saves at once;
// getters return the caller's default for a missing entry and never write.
//
// Main thread only; an engine must be current.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Clock.h"
#include "platform/present/Color.h"

namespace zv {

class Text;

class UtilGame {
 public:
  static constexpr std::string_view KEY_NEWVERSION = "KEY_NEWVERSION";
  static constexpr std::string_view KEY_REMOVEADS = "KEY_REMOVEADS_AAA";

  UtilGame() = default;

  // ---- child-keyed family (mind the argument orders: GetDataString takes the child
  // before the default, every other getter the default before the child) ----
  static void SetDataString(std::string_view key, std::string_view value, std::string_view child);
  // As SetDataString, but the save does not wait for the disk (KeyedPrefs::SaveSoon): for a
  // value saved often between frames, such as the run in progress.
  static void SetDataStringSoon(std::string_view key, std::string_view value, std::string_view child);
  static std::string GetDataString(std::string_view key, std::string_view child, std::string_view defualt);
  static void SetDataInt(std::string_view key, std::int32_t value, std::string_view child);
  static std::int32_t GetDataInt(std::string_view key, std::int32_t defualt, std::string_view child);
  static void SetDataFloat(std::string_view key, float value, std::string_view child);
  static float GetDataFloat(std::string_view key, float defualt, std::string_view child);
  // Declared with a key and a value only; it stores under the child "none" (or the
  // child given), the five-piece key that GetDataDouble reads, so a value written is
  // read back: SetDataDouble(k, v) then GetDataDouble(k, d, "none") gives v, and so
  // does GetDoubleU(k, d).
  static void SetDataDouble(std::string_view key, double value, std::string_view child = "none");
  // The default is a float widened to double, as the caller declares it.
  static double GetDataDouble(std::string_view key, float defualt, std::string_view child);
  static void SetDataBool(std::string_view key, bool value, std::string_view child);
  static bool GetDataBool(std::string_view key, bool defualt, std::string_view child);
  static bool isHashkeyData(std::string_view key, std::string_view child);
  // Forgets the entry; it leaves the disk with the next setter's save.
  static void DeleteKeyData(std::string_view key, std::string_view child);
  // Saves the store now (after DeleteKeyData, so the entry leaves the disk at once).
  static void SaveData();

  // Why the values kept on this device cannot be opened ("" when they can): a key that does
  // not fit them, or none. Nothing is saved meanwhile, and nothing kept is lost.
  static std::string StoredValuesLockedOut();
  // Gives those values up at the player's request: they are moved aside (kept, not deleted)
  // and saving starts again from nothing. False when it cannot (an error line says why).
  static bool StartOverStoredValues();

  // ---- plain family (key + "_none_" + identifier) ----
  static void SetInt(std::string_view key, std::int32_t value);
  static std::int32_t GetInt(std::string_view key, std::int32_t adefault);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float adefualt);
  static void SetDouble(std::string_view key, double value);
  static double GetDoubleU(std::string_view key, double adefualt);
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool adefualt);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view adefualt);
  static bool isHashkey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // The composed keys, as the functions above build them.
  static std::string DataKey(std::string_view key, std::string_view child);
  static std::string PlainKey(std::string_view key);

  // ---- network ----
  // Whether the engine reports any internet reachability; contacts no server.
  static bool IsConnectionNetwork();
  // The same test; logs "Error. Check internet connection!" when it fails.
  bool HasInternet() const;

  // ---- local clock (the engine's device clock) ----
  // Seconds from now until hours:minutes:seconds today, plus 2; 0 when that time has
  // come already (no rollover to tomorrow). Logs "DAY 02: " and the raw difference.
  static std::int32_t getSecondsLeft(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
  // Whether a new calendar day has begun since `date` (compared field by field: day,
  // then month, then year). Text that is not a date gives false.
  static bool CheckedTimer(std::string_view date);
  // `dateTime` moved on by whole minutes of `minuteNow`: seconds cleared, an offset
  // past the full hour snapping to that hour, a time on the full hour kept. Past 23:59
  // the result rolls over into the next day, month and year.
  static LocalDateTime NewTimeNow(const LocalDateTime& dateTime, float minuteNow);

  // ---- labels ----
  // Sets the label's colour from an HTML colour ("#RGB", "#RGBA", "#RRGGBB",
  // "#RRGGBBAA" or a colour name). Text that does not parse leaves the colour as it
  // was, with an error line.
  static void SetTextColor(Text& txt, std::string_view colors);
  // The colour an HTML colour text names, or null.
  static std::optional<Color> ParseHtmlColor(std::string_view colors);
};

}  // namespace zv
