// The stored notification schedule (notification_schedule.json in the data folder): its
// entries, their file form, and the listing `zelvora notifications` prints.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/services/NotificationScheduler.h"

namespace zv {

struct ScheduledNotification {
  NotificationParams params;
  LocalDateTime fire;  // device local time it is due, to the second
  bool operator==(const ScheduledNotification&) const = default;
};

class NotificationSchedule {
 public:
  static constexpr const char* kFile = "notification_schedule.json";

  // "<dataDir>/notification_schedule.json".
  static std::string PathIn(const std::string& dataDir);
  // The entries of the file, in the order they were scheduled; none when it does not exist.
  // Throws ConfigError (path, line, what is wrong) when the file is malformed.
  static std::vector<ScheduledNotification> Load(const std::string& path);
  static std::string Encode(const std::vector<ScheduledNotification>& entries);
  // One line per entry, "<fire>  id <id>  <title>  <message>" (title and message in JSON
  // quotes), or "No notifications scheduled." when there are none.
  static std::string Format(const std::vector<ScheduledNotification>& entries);
  // The listing of the schedule in `dataDir`, for `zelvora notifications`. Throws ConfigError.
  static std::string List(const std::string& dataDir) { return Format(Load(PathIn(dataDir))); }
};

}  // namespace zv
