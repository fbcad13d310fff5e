// Reading the notification days. The checks are the ones the schedule builder relies on, so
// that a bad file is refused with its line instead of scheduling out of range.
#include "services/NotificationData.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Json = JsonDocument::Json;
using Pointer = JsonDocument::Pointer;

// Turns a JSON pointer into the name used in error texts: "/list_NotificationDays/0/id" becomes
// 'list_NotificationDays/0/id'. The root pointer is an empty string with no leading slash to cut,
// and substr(1) would throw on it, so it is tested first.
std::string Name(const Pointer& at) { return at.empty() ? "the file" : "'" + at.to_string().substr(1) + "'"; }

const Json& RequireKeys(const JsonDocument& doc, const Pointer& at,
                        std::initializer_list<std::string_view> keys) {
  const Json& obj = doc.RequireObject(at, keys);
  // RequireObject gets the same list to judge the keys that are present; this loop catches the
  // absent ones. Callers run it before they read the members, so a missing key is reported here
  // and not by a failed lookup further on.
  for (std::string_view key : keys)
    if (!obj.contains(key)) doc.Fail(at, "missing key '" + std::string(key) + "' in " + Name(at));
  return obj;
}

const Json& RequireArray(const JsonDocument& doc, const Pointer& at, const char* what) {
  const Json& v = doc.root().at(at);
  if (!v.is_array()) doc.Fail(at, Name(at) + " must be an array of " + what);
  return v;
}

int RequireInt(const JsonDocument& doc, const Pointer& at, int low, int high) {
  const Json& v = doc.root().at(at);
  // The test is on the JSON type, so 9.0 is refused although its value is whole. The 0 used for n
  // in that case is only a filler, since !whole already fails the check.
  const bool whole = v.is_number_integer();
  // Read as 64 bits so that a value such as 3000000000 is compared intact with the limits. Both
  // limits are ints, so the cast at the end cannot lose anything.
  const std::int64_t n = whole ? v.get<std::int64_t>() : 0;
  if (!whole || n < low || n > high)
    doc.Fail(at, Name(at) + " must be a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", got " + v.dump());
  return static_cast<int>(n);
}

// An array of at most `most` elements.
const Json& RequireShortArray(const JsonDocument& doc, const Pointer& at, const char* what,
                              std::size_t most) {
  const Json& v = RequireArray(doc, at, what);
  // Checked before the caller reads any element, so an overlong list is refused as a whole.
  if (v.size() > most)
    doc.Fail(at, Name(at) + " must hold at most " + std::to_string(most) + " " + what + ", got " +
                     std::to_string(v.size()));
  return v;
}

std::vector<std::string> RequireStrings(const JsonDocument& doc, const Pointer& at) {
  const Json& list = RequireArray(doc, at, "strings");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string text = doc.RequireString(at / i).get<std::string>();
    // size() counts bytes, not letters: 100 two-byte letters make 200 bytes and pass, 101 are
    // refused.
    if (text.size() > NotificationData::kMaxTextBytes)
      doc.Fail(at / i, Name(at / i) + " must be at most " + std::to_string(NotificationData::kMaxTextBytes) +
                           " bytes long, got " + std::to_string(text.size()));
    out.push_back(std::move(text));
  }
  return out;
}

NotificationTime ReadTime(const JsonDocument& doc, const Pointer& at, bool firstDay) {
  RequireKeys(doc, at, {"timePush", "list_Title", "list_StrInfor"});
  NotificationTime time;
  // The first day's value is added to the launch time as hours, up to 24 * 30 = 720, while later
  // days use it as a clock hour. A timePush of 48 is therefore accepted on the first day and
  // refused on the second.
  time.timePush = firstDay ? RequireInt(doc, at / "timePush", 0, NotificationData::kMaxFirstDayHours)
                           : RequireInt(doc, at / "timePush", 0, 23);
  time.list_Title = RequireStrings(doc, at / "list_Title");
  time.list_StrInfor = RequireStrings(doc, at / "list_StrInfor");
  if (time.list_StrInfor.empty())
    doc.Fail(at / "list_StrInfor", Name(at / "list_StrInfor") + " must hold at least one text");
  // The schedule draws one index below the number of texts and uses it for the title too. With 3
  // texts and 2 titles, index 2 would have no title; surplus titles are simply not drawn.
  if (time.list_Title.size() < time.list_StrInfor.size())
    doc.Fail(at / "list_Title", Name(at / "list_Title") +
                                    " must hold at least as many titles as there are texts (" +
                                    std::to_string(time.list_StrInfor.size()) + ")");
  return time;
}

NotificationDay ReadDay(const JsonDocument& doc, const Pointer& at, bool firstDay) {
  RequireKeys(doc, at, {"id", "list_Times"});
  NotificationDay day;
  day.id = RequireInt(doc, at / "id", 0, NotificationData::kMaxId);
  // Only the upper bound is checked, so a day may have no times. It schedules nothing itself but
  // still takes up its place in the sequence of days.
  const Json& times = RequireShortArray(doc, at / "list_Times", "times", NotificationData::kMaxTimesPerDay);
  for (std::size_t j = 0; j < times.size(); ++j)
    day.list_Times.push_back(ReadTime(doc, at / "list_Times" / j, firstDay));
  return day;
}

}  // namespace

NotificationData NotificationData::Parse(const JsonDocument& doc) {
  const Pointer root;
  RequireKeys(doc, root, {"list_NotificationDays"});
  const Pointer daysAt = root / "list_NotificationDays";
  const Json& days = RequireShortArray(doc, daysAt, "days", kMaxDays);
  // The schedule repeats the last day, so there has to be one.
  if (days.empty()) doc.Fail(daysAt, Name(daysAt) + " must hold at least one day");
  NotificationData data;
  // The position in the array, not the id, makes a day the first one. The order is kept because
  // the schedule counts its day offsets from the index.
  for (std::size_t i = 0; i < days.size(); ++i)
    data.list_NotificationDays.push_back(ReadDay(doc, daysAt / i, i == 0));
  return data;
}

NotificationData NotificationData::Load(const std::string& configDir, const std::string& dataDir) {
  NotificationData data;
  // Reads one folder's file into `data`. The shipped file is expected, so its absence is logged;
  // the replacement is optional and its absence passes silently.
  auto read = [&data](const std::string& dir, bool shipped) {
    if (dir.empty()) return;
    const std::string path = dir + "/" + kFileName;
    try {
      JsonDocument doc;
      if (!JsonDocument::Load(path, doc)) {
        if (shipped) Log::Error("Notification days missing: " + path);
        return;
      }
      // Assigned only once Parse has returned, and as a whole, without merging. With 7 shipped
      // days, a valid replacement of 3 days gives 3, and a refused one leaves the 7 in place.
      data = Parse(doc);
    } catch (const ConfigError& e) {
      Log::Error(std::string("Notification days refused: ") + e.what());
    }
  };
  // The order gives the data folder precedence, since the later successful read overwrites the
  // earlier.
  read(configDir, true);
  read(dataDir, false);
  return data;
}

}  // namespace zv
