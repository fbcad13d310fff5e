// UtilGame: composed keys onto the secure store, clock arithmetic on the device clock,
// reachability from the application facts, and HTML colours for labels.
#include "storage/UtilGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Text.h"
#include "platform/services/PrefValue.h"
#include "platform/services/SecureStore.h"

namespace zv {
namespace {
// Composes storage keys from the caller's name, a child name and the application identifier, and
// passes them to the current engine's secure store. Setters save at once when the store reports
// success, one string setter defers its save, and deletions leave saving to the caller. The plain
// family uses the child "none", so it shares its entries with child-keyed calls that pass that
// child. Clock arithmetic, the network check and colour parsing stand apart from the store; they
// take the time and reachability from the platform and keep no state between calls.
SecurePrefs& Store() { return SecureStore::Of(Engine::Current()); }
const std::string& Identifier() { return Engine::Current().application().identifier(); }

// Adds up the sizes first, so that the appends fit in the one reserved block. The views need to
// live only until the call returns, which lets callers pass temporaries.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (std::string_view p : parts) out += p;
  return out;
}

// A setter of either family: set, then save at once so that the value is on disk when
// the setter returns.
template <class Set>
void SetAndSave(const std::string& key, Set set) {
  SecurePrefs& store = Store();
  // A set that returns false skips the save, so the disk is not touched for it. Each setter's
  // lambda captures its value by reference, which holds because it runs here, before the setter
  // returns.
  if (set(store, key)) store.Save();
}
}  // namespace

// The parts are joined without escaping, so underscores can make two pairs meet: key "A_B" with
// child "C" gives the same text as key "A" with child "B_C". Changing the layout would leave
// values already stored under the old keys unread.
std::string UtilGame::DataKey(std::string_view key, std::string_view child) {
  return Join({key, "_", child, "_", Identifier()});
}

// Must stay equal to DataKey with the child "none": GetInt("Hint", 0) and GetDataInt("Hint", 0,
// "none") read the same entry.
std::string UtilGame::PlainKey(std::string_view key) { return Join({key, "_none_", Identifier()}); }

// ---------------------------------------------------------------- child-keyed family

void UtilGame::SetDataString(std::string_view key, std::string_view value, std::string_view child) {
  SetAndSave(DataKey(key, child),
             [&](SecurePrefs& s, const std::string& k) { return s.SetString(k, value); });
}
void UtilGame::SetDataStringSoon(std::string_view key, std::string_view value, std::string_view child) {
  SecurePrefs& store = Store();
  // Same key and same success test as SetDataString, but with SaveSoon in place of Save, so the
  // value may not be on disk yet when this returns.
  if (store.SetString(DataKey(key, child), value)) store.SaveSoon();
}
std::string UtilGame::GetDataString(std::string_view key, std::string_view child, std::string_view defualt) {
  return Store().GetString(DataKey(key, child), defualt);
}
void UtilGame::SetDataInt(std::string_view key, std::int32_t value, std::string_view child) {
  SetAndSave(DataKey(key, child), [&](SecurePrefs& s, const std::string& k) { return s.SetInt(k, value); });
}
std::int32_t UtilGame::GetDataInt(std::string_view key, std::int32_t defualt, std::string_view child) {
  return Store().GetInt(DataKey(key, child), defualt);
}
void UtilGame::SetDataFloat(std::string_view key, float value, std::string_view child) {
  SetAndSave(DataKey(key, child), [&](SecurePrefs& s, const std::string& k) { return s.SetFloat(k, value); });
}
float UtilGame::GetDataFloat(std::string_view key, float defualt, std::string_view child) {
  return Store().GetFloat(DataKey(key, child), defualt);
}
void UtilGame::SetDataDouble(std::string_view key, double value, std::string_view child) {
  SetAndSave(DataKey(key, child),
             [&](SecurePrefs& s, const std::string& k) { return s.SetDouble(k, value); });
}
double UtilGame::GetDataDouble(std::string_view key, float defualt, std::string_view child) {
  // The default arrives as a float and is widened, so 0.1f comes back as about 0.1000000015 and
  // not as the double 0.1. GetDoubleU takes a double and has no such rounding.
  return Store().GetDouble(DataKey(key, child), static_cast<double>(defualt));
}
void UtilGame::SetDataBool(std::string_view key, bool value, std::string_view child) {
  SetAndSave(DataKey(key, child), [&](SecurePrefs& s, const std::string& k) { return s.SetBool(k, value); });
}
bool UtilGame::GetDataBool(std::string_view key, bool defualt, std::string_view child) {
  return Store().GetBool(DataKey(key, child), defualt);
}
bool UtilGame::isHashkeyData(std::string_view key, std::string_view child) {
  return Store().HasKey(DataKey(key, child));
}
void UtilGame::DeleteKeyData(std::string_view key, std::string_view child) {
  // Does not call Save; a caller that needs the removal on disk follows with SaveData, as
  // GameData::ForgetSavedRun does.
  Store().DeleteKey(DataKey(key, child));
}
void UtilGame::SaveData() { Store().Save(); }

std::string UtilGame::StoredValuesLockedOut() { return Store().lockedOut(); }
bool UtilGame::StartOverStoredValues() { return Store().StartOver(); }

// ---------------------------------------------------------------- plain family

void UtilGame::SetInt(std::string_view key, std::int32_t value) {
  SetAndSave(PlainKey(key), [&](SecurePrefs& s, const std::string& k) { return s.SetInt(k, value); });
}
std::int32_t UtilGame::GetInt(std::string_view key, std::int32_t adefault) {
  return Store().GetInt(PlainKey(key), adefault);
}
void UtilGame::SetFloat(std::string_view key, float value) {
  SetAndSave(PlainKey(key), [&](SecurePrefs& s, const std::string& k) { return s.SetFloat(k, value); });
}
float UtilGame::GetFloat(std::string_view key, float adefualt) {
  return Store().GetFloat(PlainKey(key), adefualt);
}
void UtilGame::SetDouble(std::string_view key, double value) {
  SetAndSave(PlainKey(key), [&](SecurePrefs& s, const std::string& k) { return s.SetDouble(k, value); });
}
double UtilGame::GetDoubleU(std::string_view key, double adefualt) {
  return Store().GetDouble(PlainKey(key), adefualt);
}
void UtilGame::SetBool(std::string_view key, bool value) {
  SetAndSave(PlainKey(key), [&](SecurePrefs& s, const std::string& k) { return s.SetBool(k, value); });
}
bool UtilGame::GetBool(std::string_view key, bool adefualt) {
  return Store().GetBool(PlainKey(key), adefualt);
}
void UtilGame::SetString(std::string_view key, std::string_view value) {
  SetAndSave(PlainKey(key), [&](SecurePrefs& s, const std::string& k) { return s.SetString(k, value); });
}
std::string UtilGame::GetString(std::string_view key, std::string_view adefualt) {
  return Store().GetString(PlainKey(key), adefualt);
}
bool UtilGame::isHashkey(std::string_view key) { return Store().HasKey(PlainKey(key)); }
void UtilGame::DeleteKey(std::string_view key) { Store().DeleteKey(PlainKey(key)); }

// ---------------------------------------------------------------- network

bool UtilGame::IsConnectionNetwork() { return Engine::Current().application().internetReachable(); }

bool UtilGame::HasInternet() const {
  // Asks the same question as IsConnectionNetwork, but each failed call also writes a log line.
  if (IsConnectionNetwork()) return true;
  Log::Info("Error. Check internet connection!");
  return false;
}

// ---------------------------------------------------------------- local clock

std::int32_t UtilGame::getSecondsLeft(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  const LocalDateTime today = DeviceClock::Now();
  LocalDateTime target = today;
  // Only the three clock fields enter the difference below; the date does not. A time already past
  // today therefore gives 0 and does not count on to tomorrow.
  target.hour = hours;
  target.minute = minutes;
  target.second = seconds;
  const LocalDateTime now = DeviceClock::Now();
  // 64-bit, so that absurd arguments cannot overflow; the answer is clamped to 32 bits.
  const std::int64_t d = (std::int64_t{target.hour} - now.hour) * 3600 +
                         (std::int64_t{target.minute} - now.minute) * 60 +
                         (std::int64_t{target.second} - now.second);
  Log::Info("DAY 02: " + std::to_string(d));
  if (d <= 0) return 0;
  // Two seconds are added to what is left: at 21:59:30 with a target of 22:00:00, d is 3600 - 3540
  // - 30 = 30 and the answer is 32. A positive answer is thus at least 3. The minimum is taken in
  // 64 bits, before the cast could cut the value.
  return static_cast<std::int32_t>(std::min<std::int64_t>(d + 2, std::numeric_limits<std::int32_t>::max()));
}

namespace {
// The device's date-time text forms: the engine's "YYYY-MM-DDTHH:MM:SS", the same with
// a space for the "T", and a bare date "YYYY-MM-DD" (midnight).
std::optional<LocalDateTime> ParseDeviceDate(std::string_view text) {
  // Ten characters are taken as a bare date and completed with midnight. Other ten-character text
  // takes this way too and is left for Parse to judge.
  if (text.size() == 10) return LocalDateTime::Parse(std::string(text) + "T00:00:00");
  // The length is tested first, which keeps the read of text[10] inside the view.
  if (text.size() == 19 && text[10] == ' ') {
    std::string iso(text);
    iso[10] = 'T';
    return LocalDateTime::Parse(iso);
  }
  return LocalDateTime::Parse(text);
}
}  // namespace

bool UtilGame::CheckedTimer(std::string_view date) {
  Log::Info("DATE : parse: " + std::string(date));
  const std::optional<LocalDateTime> parsed = ParseDeviceDate(date);
  // Text that does not parse gives false, which the caller cannot tell from the plain false at the
  // end.
  if (!parsed) return false;
  const LocalDateTime now = DeviceClock::Now();
  if (parsed->day < now.day) {
    Log::Info("DATE: " + std::to_string(now.day));
    return true;
  }
  if (parsed->month < now.month) {
    Log::Info("DATE: " + std::to_string(now.month));
    return true;
  }
  if (parsed->year < now.year) {
    Log::Info("DATE: " + std::to_string(now.year));
    return true;
  }
  return false;
}

LocalDateTime UtilGame::NewTimeNow(const LocalDateTime& dateTime, float minuteNow) {
  std::int64_t h = dateTime.hour, m = dateTime.minute;
  if (m >= 1) {
    // Truncated toward zero; NaN and offsets beyond any clock are held to a sane range.
    const double offset = std::isnan(minuteNow) ? 0.0 : std::clamp(static_cast<double>(minuteNow), -1e9, 1e9);
    // The fraction is dropped toward zero, so 2.9 adds 2 and -2.9 adds -2. The cast is defined
    // because the offset was held to a billion either way; converting NaN or a huge double to an
    // integer is not.
    const std::int64_t s = m + static_cast<std::int64_t>(std::trunc(offset));
    if (s < 60) {
      m = s;
    } else {
      m = 0;
      h += 1;
    }
  }
  // Hour 24 (and a negative minute) are carried through seconds since the epoch, which
  // rolls the day, the month and the year over as a calendar does.
  LocalDateTime midnight = dateTime;
  midnight.hour = midnight.minute = midnight.second = 0;
  // For 23:50 and an offset of 15, s is 65, so h becomes 24 and m 0, and the sum lands on 00:00 of
  // the next day. For 10:05 and -10, m is -5 and the sum gives 09:55. The seconds of the input are
  // dropped.
  return LocalDateTime::FromSeconds(midnight.ToSeconds() + h * 3600 + m * 60);
}

// ---------------------------------------------------------------- labels

namespace {
// Names in the table must be lower case, because the lookup lowers only the caller's text. Some
// colours are listed under two names, such as cyan and aqua.
struct NamedColor {
  std::string_view name;
  Color color;
};
// The usual colour names of interface scripts.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160.f / 255, 1}},
    {"lightblue", {173.f / 255, 216.f / 255, 230.f / 255, 1}},
    {"purple", {128.f / 255, 0, 128.f / 255, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192.f / 255, 192.f / 255, 192.f / 255, 1}},
    {"grey", {128.f / 255, 128.f / 255, 128.f / 255, 1}},
    {"gray", {128.f / 255, 128.f / 255, 128.f / 255, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165.f / 255, 0, 1}},
    {"brown", {165.f / 255, 42.f / 255, 42.f / 255, 1}},
    {"maroon", {128.f / 255, 0, 0, 1}},
    {"green", {0, 128.f / 255, 0, 1}},
    {"olive", {128.f / 255, 128.f / 255, 0, 1}},
    {"navy", {0, 0, 128.f / 255, 1}},
    {"teal", {0, 128.f / 255, 128.f / 255, 1}},
    {"transparent", {0, 0, 0, 0}},
};

// Gives 0 to 15 for a digit of either case, so 'b' and 'B' are both 11. The -1 for other
// characters lies outside that range, so callers can test for a negative value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> UtilGame::ParseHtmlColor(std::string_view colors) {
  // Must come first, since front() on an empty view is undefined.
  if (colors.empty()) return std::nullopt;
  if (colors.front() != '#') {
    for (const NamedColor& named : kNamedColors) {
      // Equal lengths are required before the letters are compared, which keeps named.name[i] in
      // range and stops a prefix such as "dark" from matching.
      if (named.name.size() != colors.size()) continue;
      bool same = true;
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which bytes above 127 become where char is signed.
      for (std::size_t i = 0; i < colors.size() && same; ++i)
        same = std::tolower(static_cast<unsigned char>(colors[i])) == named.name[i];
      if (same) return named.color;
    }
    return std::nullopt;
  }
  const std::string_view hex = colors.substr(1);
  // One digit per channel in the short forms (#RGB, #RGBA), two in the long ones.
  const std::size_t per = hex.size() <= 4 ? 1 : 2;
  // Leaves 3, 4, 6 and 8 digits. A lone "#" has size 0 and per 1, and 0 is neither 3 nor 4; five
  // digits get per 2 and are neither 6 nor 8.
  if (hex.size() != 3 * per && hex.size() != 4 * per) return std::nullopt;
  // Alpha starts at 1, so the forms without an alpha digit come out opaque.
  float channel[4] = {1, 1, 1, 1};
  for (std::size_t c = 0; c < hex.size() / per; ++c) {
    int value = 0;
    for (std::size_t k = 0; k < per; ++k) {
      const int digit = HexDigit(hex[c * per + k]);
      if (digit < 0) return std::nullopt;
      // Builds the channel from its high digit down: "80" gives 8, then 8 * 16 + 0 = 128, which
      // becomes about 0.502 after the division.
      value = value * 16 + digit;
    }
    // Multiplying by 17 repeats the digit, as d * 17 is d * 16 + d: 8 becomes 136, or hex 88, and
    // F reaches the full 255.
    if (per == 1) value *= 17;  // #F00 is #FF0000
    channel[c] = static_cast<float>(value) / 255.0f;
  }
  return Color(channel[0], channel[1], channel[2], channel[3]);
}

void UtilGame::SetTextColor(Text& txt, std::string_view colors) {
  // The label is touched only once the whole text has parsed, so a bad last digit cannot leave it
  // with a partly changed colour.
  if (const std::optional<Color> color = ParseHtmlColor(colors)) {
    txt.color = *color;
    return;
  }
  Log::Error("SetTextColor: " + QuotedForLog(colors) + " is not an HTML colour; the label keeps its colour");
}

}  // namespace zv
