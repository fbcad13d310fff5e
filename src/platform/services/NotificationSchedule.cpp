// The schedule file is one JSON object {"scheduled": [entry, ...]}; every key of an entry
// is required, so that a hand-edited or truncated file is refused rather than half-read.
#include "platform/services/NotificationSchedule.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "platform/engine/OrderedJson.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Json = OrderedJson;
using Pointer = Json::json_pointer;

// Converts scheduled notifications to and from the text of their JSON file, and to a listing for
// people. Load and Encode mirror each other through the keys listed here, so a new field has to be
// added to this list, ReadEntry and Encode together, after which files lacking it are refused. One
// bad entry makes the whole Load fail; no partial list is returned.
const std::initializer_list<std::string_view> kEntryKeys = {
    "id",    "delay",   "fire",  "title",      "message",          "ticker",
    "sound", "vibrate", "light", "small_icon", "small_icon_color", "large_icon"};

bool RequireBool(const JsonDocument& doc, const Pointer& at) {
  const Json& v = doc.root().at(at);
  if (!v.is_boolean()) doc.Fail(at, "'" + at.back() + "' must be true or false");
  return v.get<bool>();
}

ScheduledNotification ReadEntry(const JsonDocument& doc, const Pointer& at) {
  const Json& obj = doc.RequireObject(at, kEntryKeys);
  for (std::string_view key : kEntryKeys)
    if (!obj.contains(key)) doc.Fail(at, "missing key '" + std::string(key) + "'");
  ScheduledNotification e;
  const Json& id = obj["id"];
  // The type is tested first, since get on a string would throw the library's own error. Reading
  // 64 bits before narrowing lets 3000000000 be refused instead of wrapping to a negative id.
  if (!id.is_number_integer() || id.get<std::int64_t>() < INT_MIN || id.get<std::int64_t>() > INT_MAX)
    doc.Fail(at / "id", "'id' must be a whole number that fits 32 bits");
  e.params.id = static_cast<int>(id.get<std::int64_t>());
  // Zero and negative delays pass here, although Schedule drops them.
  e.params.delaySeconds = doc.RequireNumber(at / "delay", -1e18);
  const auto fire = LocalDateTime::Parse(doc.RequireString(at / "fire").get<std::string>());
  if (!fire) doc.Fail(at / "fire", "'fire' must be a local date-time YYYY-MM-DDTHH:MM:SS");
  e.fire = *fire;
  e.params.title = doc.RequireString(at / "title").get<std::string>();
  e.params.message = doc.RequireString(at / "message").get<std::string>();
  e.params.ticker = doc.RequireString(at / "ticker").get<std::string>();
  e.params.sound = RequireBool(doc, at / "sound");
  e.params.vibrate = RequireBool(doc, at / "vibrate");
  e.params.light = RequireBool(doc, at / "light");
  e.params.smallIcon = doc.RequireString(at / "small_icon").get<std::string>();
  const Json& color = obj["small_icon_color"];
  if (!color.is_array() || color.size() != 4)
    doc.Fail(at / "small_icon_color", "'small_icon_color' must be an array of 4 numbers (r, g, b, a)");
  // The order r, g, b, a must match the array Encode writes. Channels have a lower bound of 0 and
  // no upper one.
  float* channels[] = {&e.params.smallIconColor.r, &e.params.smallIconColor.g, &e.params.smallIconColor.b,
                       &e.params.smallIconColor.a};
  for (std::size_t i = 0; i < 4; ++i)
    *channels[i] = static_cast<float>(doc.RequireNumber(at / "small_icon_color" / i, 0));
  e.params.largeIcon = doc.RequireString(at / "large_icon").get<std::string>();
  return e;
}

}  // namespace

std::string NotificationSchedule::PathIn(const std::string& dataDir) { return dataDir + "/" + kFile; }

std::vector<ScheduledNotification> NotificationSchedule::Load(const std::string& path) {
  JsonDocument doc;
  if (!JsonDocument::Load(path, doc)) return {};
  const Pointer root;
  const Json& obj = doc.RequireObject(root, {"scheduled"});
  // The presence test must come first: operator[] on a const object is undefined for a missing
  // key.
  if (!obj.contains("scheduled") || !obj["scheduled"].is_array())
    doc.Fail(root / "scheduled", "'scheduled' must be an array of notifications");
  std::vector<ScheduledNotification> out;
  // The index becomes part of the pointer, so an error can name the exact place, such as
  // /scheduled/2/id.
  for (std::size_t i = 0; i < obj["scheduled"].size(); ++i)
    out.push_back(ReadEntry(doc, root / "scheduled" / i));
  return out;
}

std::string NotificationSchedule::Encode(const std::vector<ScheduledNotification>& entries) {
  Json list = Json::array();
  for (const ScheduledNotification& e : entries) {
    const NotificationParams& p = e.params;
    Json j = Json::object();
    j["id"] = p.id;
    j["delay"] = p.delaySeconds;
    j["fire"] = e.fire.ToIso();
    j["title"] = p.title;
    j["message"] = p.message;
    j["ticker"] = p.ticker;
    j["sound"] = p.sound;
    j["vibrate"] = p.vibrate;
    j["light"] = p.light;
    j["small_icon"] = p.smallIcon;
    j["small_icon_color"] = {p.smallIconColor.r, p.smallIconColor.g, p.smallIconColor.b, p.smallIconColor.a};
    j["large_icon"] = p.largeIcon;
    list.push_back(std::move(j));
  }
  // One entry per line keeps the file readable and its error lines useful.
  std::string text = "{\"scheduled\": [";
  // The separator starts without a comma and gains one after the first entry, so no comma trails
  // the last.
  const char* sep = "\n  ";
  for (const Json& j : list) {
    // An indent of -1 gives compact output, and line breaks inside strings are escaped, so an
    // entry cannot spill onto a second line.
    text += sep + j.dump(-1, ' ', false, Json::error_handler_t::replace);
    sep = ",\n  ";
  }
  // An empty list closes on the same line, giving {"scheduled": []}.
  text += list.empty() ? "]}\n" : "\n]}\n";
  return text;
}

std::string NotificationSchedule::Format(const std::vector<ScheduledNotification>& entries) {
  if (entries.empty()) return "No notifications scheduled.\n";
  std::string text;
  for (const ScheduledNotification& e : entries) {
    // Title and message are printed as quoted JSON strings, which keeps each notification on one
    // line even when its text contains line breaks.
    text += e.fire.ToIso() + "  id " + std::to_string(e.params.id) + "  " +
            Json(e.params.title).dump(-1, ' ', false, Json::error_handler_t::replace) + "  " +
            Json(e.params.message).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  }
  return text;
}

}  // namespace zv
