// The platform's local-notification scheduler as the game sees it: schedule one notification
// from a parameters record, cancel all, cancel one. Reached through Services
// (engine.System<Services>().notifications()); main thread only.
#pragma once
#include <string>

namespace zv {

struct NotificationColor {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const NotificationColor&) const = default;
};

struct NotificationParams {
  int id = 0;
  double delaySeconds = 0;  // from now until it is shown
  std::string title;
  std::string message;
  std::string ticker;
  bool sound = true;
  bool vibrate = true;
  bool light = true;
  std::string smallIcon;  // an icon resource name, e.g. NotificationScheduler::kIconBell
  NotificationColor smallIconColor;
  std::string largeIcon;  // an icon resource name, e.g. "app_icon"
  bool operator==(const NotificationParams&) const = default;
};

class NotificationScheduler {
 public:
  // The scheduler's own bell icon.
  static constexpr const char* kIconBell = "icon_bell";

  virtual ~NotificationScheduler() = default;
  // Schedules the notification to be shown after its delay. A delay that is not positive
  // is refused (false). Two notifications may share an id; both are kept.
  virtual bool Schedule(const NotificationParams& params) = 0;
  // Cancels every notification the app scheduled.
  virtual void CancelAll() = 0;
  // Cancels every notification with this id.
  virtual void Cancel(int id) = 0;
  // Makes what is scheduled last now (a kill right after must not lose it). A platform
  // whose scheduler keeps every change at once does nothing.
  virtual void Flush() {}
};

}  // namespace zv
