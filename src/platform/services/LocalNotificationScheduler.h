// The local-notification scheduler that ships: it keeps the schedule, in the order the app
// handed the notifications over, in notification_schedule.json of the data folder. Nothing
// is shown on the desktop; `zelvora notifications` and the driver list what is scheduled.
// Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/services/NotificationSchedule.h"
#include "platform/services/NotificationScheduler.h"

namespace zv {

class Engine;

class LocalNotificationScheduler final : public NotificationScheduler {
 public:
  // Reads the stored schedule. A malformed file yields one error line and is moved aside;
  // the schedule then starts empty. `engine` must outlive this scheduler; its device clock
  // turns delays into fire times, and an empty data folder keeps the schedule in memory.
  explicit LocalNotificationScheduler(Engine& engine);
  // Saves what is not saved yet.
  ~LocalNotificationScheduler() override;
  LocalNotificationScheduler(const LocalNotificationScheduler&) = delete;
  LocalNotificationScheduler& operator=(const LocalNotificationScheduler&) = delete;

  // A delay that is zero, negative or not a number drops the notification with an
  // information line.
  bool Schedule(const NotificationParams& params) override;
  void CancelAll() override;
  void Cancel(int id) override;

  const std::vector<ScheduledNotification>& scheduled() const { return entries_; }
  // Writes the schedule if it changed since the last save (atomically). A launch hands over
  // dozens of notifications at once: the game flushes when it has built the schedule, and
  // the services once more at the end of every frame.
  void Flush() override;

 private:
  Engine& engine_;
  std::string path_;
  std::vector<ScheduledNotification> entries_;
  bool dirty_ = false;
  bool saveFailing_ = false;
};

}  // namespace zv
