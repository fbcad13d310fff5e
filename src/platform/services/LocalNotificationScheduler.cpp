// Fire times are the device clock at scheduling plus the delay, rounded to the second.
#include "platform/services/LocalNotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonDocument.h"

namespace zv {

// Keeps the scheduled notifications in memory and mirrors them to a JSON file. The constructor
// loads the file, the scheduling and cancelling methods mark the list dirty when they change it,
// and Flush writes it out, also from the destructor. Without a data folder path_ stays empty and
// Flush does nothing.
LocalNotificationScheduler::LocalNotificationScheduler(Engine& engine) : engine_(engine) {
  if (engine.application().dataDir().empty()) return;
  path_ = NotificationSchedule::PathIn(engine.application().dataDir());
  try {
    entries_ = NotificationSchedule::Load(path_);
  } catch (const ConfigError& e) {
    std::string error;
    const auto aside = AtomicFile::MoveAside(path_, error);
    Log::Error(std::string("Notification schedule refused: ") + e.what() +
               (aside ? "; moved aside to " + *aside : "; " + error));
  }
}

LocalNotificationScheduler::~LocalNotificationScheduler() { Flush(); }

bool LocalNotificationScheduler::Schedule(const NotificationParams& params) {
  // The negated comparison also catches NaN, since NaN > 0 is false; `delaySeconds <= 0` would let
  // it through.
  if (!(params.delaySeconds > 0)) {
    char delay[32];
    std::snprintf(delay, sizeof delay, "%g", params.delaySeconds);
    Log::Info("Notification " + std::to_string(params.id) + " not scheduled: its delay of " + delay +
              " s is not in the future");
    return false;
  }
  const double now = engine_.clock().SecondsAt(engine_.unscaledTime());
  // The sum is rounded, not the delay alone: a clock at 1000.4 plus a delay of 90.2 gives 1090.6,
  // stored as second 1091.
  entries_.push_back({params, LocalDateTime::FromSeconds(std::llround(now + params.delaySeconds))});
  dirty_ = true;
  return true;
}

void LocalNotificationScheduler::CancelAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

void LocalNotificationScheduler::Cancel(int id) {
  // Schedule does not replace an entry with the same id, so several may match and all of them go.
  const auto removed =
      std::erase_if(entries_, [id](const ScheduledNotification& e) { return e.params.id == id; });
  if (removed > 0) dirty_ = true;
}

void LocalNotificationScheduler::Flush() {
  if (!dirty_ || path_.empty()) return;
  std::string error;
  if (!AtomicFile::Write(path_, NotificationSchedule::Encode(entries_), error)) {
    // Still dirty, so the next frame tries again; one error line until a save succeeds.
    if (!saveFailing_) Log::Error("Notification schedule not saved: " + error);
    saveFailing_ = true;
    return;
  }
  dirty_ = false;
  saveFailing_ = false;
}

}  // namespace zv
