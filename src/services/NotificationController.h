// Builds the daily local-notification schedule at each launch from the configured days, and
// sends the test notification when RootManager's test flag is set. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "services/NotificationData.h"

namespace zv {

class NotificationController : public Component {
 public:
  // The stored keys are these texts + "_" + the package identifier in upper case.
  static constexpr const char* KEY_NOTIFICATION_DAY = "KEY_NOTIFICATION_DAY_CONNECTED";
  static constexpr const char* KEY_NOTIFICATION_DAY_FIRST = "KEY_NOTIFICATION_DAY_FIRST_CONNECTED";
  // The largest day counter a launch counts on from (c + 1 must fit an int); a stored value
  // outside 0 … kMaxDayCounter reads as 0.
  static constexpr int kMaxDayCounter = 2147483646;

  // Set by the scene before the component is created.
  NotificationData notificationData;

  // Decides, and when due rebuilds the schedule.
  void OnCreate() override { Push_Notification(); }
  // The test notification, when RootManager::isTestNotifile is set.
  void OnStart() override;

  // One notification `timeDelay` seconds from now; a delay that is not positive is the
  // scheduler's to refuse.
  void ScheduleCustom(int id, float timeDelay, const std::string& Message, const std::string& title_notif);
  void CancelAll();
  void Cancel_ID(int id);

  // At every launch: nothing on the first calendar day after the first launch, the
  // first-launch schedule on a fresh install, the later-launch schedule otherwise.
  void Push_Notification();
  // The later-launch schedule: counter `c` becomes c + 1, the old schedule is cancelled and
  // the days after c, then the last day's repeats, are scheduled. `C` is the number of
  // configured days and `r` the random offset (1 or 2) in days; a `c` outside
  // 0 … kMaxDayCounter counts as 0.
  void Push_Notif(const LocalDateTime& now, int C, int r, int c);

  // "<key>_<PACKAGE.IDENTIFIER>" for the app that `engine` runs.
  static std::string StoredKey(Engine& engine, const char* key);

 private:
  void PushFirstLaunch(const LocalDateTime& now, int C, int r);
  // Push_Notif's schedule, without touching the counter.
  void PushLaterDays(const LocalDateTime& now, int C, int r, int c);
  // Every time of the last day on the 15 days from day offset `firstOffset`; the entry of
  // repeat k and time j gets id `idBase` + k + j.
  void PushRepeats(const LocalDateTime& now, int firstOffset, int idBase);
  void ScheduleEntry(const NotificationTime& time, const LocalDateTime& now, std::int64_t fire, int id);
  // Today's date at hour h with a drawn minute (0 or 30), plus `dayOffset` days, in seconds.
  static std::int64_t ClockTime(const LocalDateTime& now, int hour, int dayOffset);
};

}  // namespace zv
