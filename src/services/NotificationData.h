// The configured notification days (base id, times with an hour and candidate titles and
// texts), read from the shipped notifications.json or its replacement in the data folder.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zv {

class JsonDocument;

struct NotificationTime {
  // Day 0: hours from the first launch. Every other day: the clock hour, 0 to 23.
  int timePush = 0;
  std::vector<std::string> list_Title;     // parallel to list_StrInfor, at least as long
  std::vector<std::string> list_StrInfor;  // at least one text
};

struct NotificationDay {
  int id = 0;  // base of this day's notification ids
  std::vector<NotificationTime> list_Times;
};

struct NotificationData {
  static constexpr const char* kFileName = "notifications.json";
  static constexpr int kMaxId = 1000000000;          // keeps every id formula inside 32 bits
  static constexpr int kMaxFirstDayHours = 24 * 30;  // day 0 counts hours from the launch
  // Bounds that keep the schedule a launch writes (every time of every day, then 15 repeats
  // of the last day) well inside the size the schedule's reader accepts.
  static constexpr std::size_t kMaxDays = 60;
  static constexpr std::size_t kMaxTimesPerDay = 6;
  static constexpr std::size_t kMaxTextBytes = 200;  // each title and text, in UTF-8 bytes

  std::vector<NotificationDay> list_NotificationDays;

  // The days in `doc`:
  //   {"list_NotificationDays": [{"id": 100, "list_Times": [
  //       {"timePush": 9, "list_Title": ["..."], "list_StrInfor": ["..."]}]}]}
  // Throws ConfigError (path, line, what is wrong) for an unknown or missing key, a mistyped
  // value, no day at all or more than kMaxDays, more than kMaxTimesPerDay times in a day, an
  // hour out of range, a time without texts or with fewer titles than texts, a title or text
  // longer than kMaxTextBytes.
  static NotificationData Parse(const JsonDocument& doc);
  // `configDir`/notifications.json, replaced by `dataDir`/notifications.json when that exists.
  // A missing shipped file or a malformed file gives one error line and is skipped, so the
  // result may hold no day. An empty folder name skips that file.
  static NotificationData Load(const std::string& configDir, const std::string& dataDir);
};

}  // namespace zv
