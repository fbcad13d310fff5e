// Random draws happen in a fixed order (the offset r, then per entry its minute and its text),
// so that one seed and one clock give the same schedule on every run.
#include "services/NotificationController.h"

#include <cctype>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/PrefValue.h"
#include "platform/services/Services.h"
#include "storage/AppFlags.h"

namespace zv {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr int kRepeatDays = 15;

NotificationScheduler& Scheduler(Engine& engine) { return engine.System<Services>().notifications(); }

int TimesOf(const NotificationDay& day) { return static_cast<int>(day.list_Times.size()); }

// The stored day counter, or 0 (its default) when the stored value is one no launch writes:
// negative, or too large to count on from.
int StoredCounter(PlainPrefs& prefs, const std::string& key) {
  const int c = prefs.GetInt(key, 0);
  if (c >= 0 && c <= NotificationController::kMaxDayCounter) return c;
  Log::Error("Notification day counter " + std::to_string(c) + " is out of range (0 to " +
             std::to_string(NotificationController::kMaxDayCounter) + "); read as 0");
  return 0;
}

}  // namespace

std::string NotificationController::StoredKey(Engine& engine, const char* key) {
  std::string appId = engine.application().identifier();
  for (char& ch : appId) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return std::string(key) + "_" + appId;
}

void NotificationController::OnStart() {
  const AppFlags* root = AppFlags::Current();
  if (root && root->isTestNotifile) ScheduleCustom(1, 5, "Test Notication", "Zelvora");
}

void NotificationController::ScheduleCustom(int id, float timeDelay, const std::string& Message,
                                            const std::string& title_notif) {
  NotificationParams params;
  params.id = id;
  params.delaySeconds = static_cast<double>(timeDelay);
  params.title = title_notif;
  params.message = Message;
  params.ticker = "Ticker";
  params.sound = params.vibrate = params.light = true;
  params.smallIcon = NotificationScheduler::kIconBell;
  params.smallIconColor = {1, 1, 1, 1};
  params.largeIcon = "app_icon";
  Scheduler(engine()).Schedule(params);
}

void NotificationController::CancelAll() { Scheduler(engine()).CancelAll(); }

void NotificationController::Cancel_ID(int id) { Scheduler(engine()).Cancel(id); }

void NotificationController::Push_Notification() {
  const LocalDateTime now = DeviceClock::Now();
  const int r = Random::Game().Range(1, 3);
  const int C = static_cast<int>(notificationData.list_NotificationDays.size());
  PlainPrefs& prefs = PlainPrefs::Of(engine());
  const std::string firstKey = StoredKey(engine(), KEY_NOTIFICATION_DAY_FIRST);
  const std::string counterKey = StoredKey(engine(), KEY_NOTIFICATION_DAY);

  if (const PrefValue* stored = prefs.Find(firstKey)) {
    const std::string* text = std::get_if<std::string>(stored);
    if (const auto first = text ? LocalDateTime::Parse(*text) : std::nullopt) {
      const int c = StoredCounter(prefs, counterKey);
      const std::int64_t wholeDays =
          (now.ToSeconds() - first->ToSeconds()) / kDay;  // truncated, like a time span's days
      // Year, month and day are compared one by one, not as a date.
      if (wholeDays < 2 && first->year >= now.year && first->month >= now.month && first->day >= now.day)
        return;
      Push_Notif(now, C, r, c);
      return;
    }
    // Without a readable first launch the progress cannot be placed in time: start over.
    Log::Error("Notification first-launch time " +
               (text ? QuotedForLog(*text) : std::string("of type ") + PrefTypeName(TypeOf(*stored))) +
               " cannot be read as a date and time; treated as a first launch");
  }

  // The schedule is saved before the launch is recorded: a kill in between rebuilds it at the
  // next launch, where the other order would leave no schedule for good.
  CancelAll();
  PushFirstLaunch(now, C, r);
  Scheduler(engine()).Flush();
  prefs.SetString(firstKey, now.ToIso());
  prefs.SetInt(counterKey, 1);
  prefs.Flush();
}

void NotificationController::PushFirstLaunch(const LocalDateTime& now, int C, int r) {
  const auto& days = notificationData.list_NotificationDays;
  int N = 0;
  for (int i = 0; i < C; ++i) {
    const NotificationDay& day = days[static_cast<std::size_t>(i)];
    N += TimesOf(day);
    for (int j = 0; j < TimesOf(day); ++j) {
      const NotificationTime& time = day.list_Times[static_cast<std::size_t>(j)];
      if (i == 0) {
        if (now.hour < 4 || now.hour > 20) break;
        ScheduleEntry(time, now, now.ToSeconds() + time.timePush * kHour, day.id + j);
      } else {
        ScheduleEntry(time, now, ClockTime(now, time.timePush, i), day.id + i + j);
      }
    }
  }
  if (C > 0) PushRepeats(now, r + 8, C + N + 1 + days.back().id);
}

void NotificationController::Push_Notif(const LocalDateTime& now, int C, int r, int c) {
  if (c < 0 || c > kMaxDayCounter) c = 0;  // as a stored counter out of range reads
  // As at the first launch: the schedule saved first, then the counter.
  PushLaterDays(now, C, r, c);
  Scheduler(engine()).Flush();
  PlainPrefs& prefs = PlainPrefs::Of(engine());
  prefs.SetInt(StoredKey(engine(), KEY_NOTIFICATION_DAY), c + 1);
  prefs.Flush();
}

void NotificationController::PushLaterDays(const LocalDateTime& now, int C, int r, int c) {
  CancelAll();
  if (C <= 0) return;
  const auto& days = notificationData.list_NotificationDays;
  if (c >= C) {
    PushRepeats(now, r, days.back().id);
    return;
  }
  int N = 0;
  for (int i = c + 1; i < C; ++i) {
    const NotificationDay& day = days[static_cast<std::size_t>(i)];
    N += TimesOf(day);
    for (int j = 0; j < TimesOf(day); ++j) {
      const NotificationTime& time = day.list_Times[static_cast<std::size_t>(j)];
      ScheduleEntry(time, now, ClockTime(now, time.timePush, i - c), day.id + i + j);
    }
  }
  // The offset may come out negative for a high counter; those entries are handed over as they are.
  PushRepeats(now, r + 8 - c, C + N + 1 + days.back().id);
}

void NotificationController::PushRepeats(const LocalDateTime& now, int firstOffset, int idBase) {
  const NotificationDay& last = notificationData.list_NotificationDays.back();
  for (int k = 0; k < kRepeatDays; ++k)
    for (int j = 0; j < TimesOf(last); ++j) {
      const NotificationTime& time = last.list_Times[static_cast<std::size_t>(j)];
      ScheduleEntry(time, now, ClockTime(now, time.timePush, firstOffset + k), idBase + k + j);
    }
}

void NotificationController::ScheduleEntry(const NotificationTime& time, const LocalDateTime& now,
                                           std::int64_t fire, int id) {
  const auto delay = static_cast<float>(fire - now.ToSeconds());
  const int texts = static_cast<int>(time.list_StrInfor.size());
  const int p = texts >= 2 ? Random::Game().Range(0, texts) : 0;
  const auto at = static_cast<std::size_t>(p);
  // The file reader guarantees a text and a title at every index; a scene that sets the
  // data by hand may not, and an entry without a text is not worth a crash.
  if (at >= time.list_StrInfor.size() || at >= time.list_Title.size()) return;
  ScheduleCustom(id, delay, time.list_StrInfor[at], time.list_Title[at]);
}

std::int64_t NotificationController::ClockTime(const LocalDateTime& now, int hour, int dayOffset) {
  const int minute = Random::Game().Range(0, 10) > 5 ? 30 : 0;
  const LocalDateTime today{now.year, now.month, now.day, hour, minute, 0};
  return today.ToSeconds() + dayOffset * kDay;
}

}  // namespace zv
