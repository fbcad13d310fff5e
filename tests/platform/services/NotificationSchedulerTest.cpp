// The local notification scheduler: fire times from the device clock, the stored schedule
// across launches, cancelling, refused delays and the listing of `zelvora notifications`.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/services/JsonDocument.h"
#include "platform/services/ServicesTestSupport.h"

namespace zv {
namespace {

using testing::ServicesApp;

// Schedules notifications through the service and follows them into the stored file, over a
// relaunch and into the text listing. An entry's fire time is the app's clock plus the delay,
// fixed when it is scheduled, so a relaunch must not move it. Changes reach the file at the end of
// a frame or at shutdown, so the tests run a frame or relaunch before they read it.
NotificationParams Params(int id, double delay, std::string title = "Zelvora",
                          std::string message = "Come back") {
  NotificationParams p;
  p.id = id;
  p.delaySeconds = delay;
  p.title = std::move(title);
  p.message = std::move(message);
  p.ticker = "Ticker";
  p.smallIcon = NotificationScheduler::kIconBell;
  p.largeIcon = "app_icon";
  return p;
}

TEST(Notifications, TheScheduleKeepsItsOrderAndFireTimesAcrossALaunch) {
  ServicesApp app({2025, 12, 31, 21, 30, 0});
  NotificationScheduler& scheduler = app.services().notifications();
  // 11.5 hours after 21:30 is 09:00 the next day, which here also crosses into a new month and
  // year.
  EXPECT_TRUE(scheduler.Schedule(Params(12, 11.5 * 3600, "Day one", "A \"quoted\" text")));
  EXPECT_TRUE(scheduler.Schedule(Params(1, 5)));
  EXPECT_TRUE(scheduler.Schedule(Params(12, 86400)));  // a second entry with the same id is kept
  const auto before = app.notifications().scheduled();
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0].fire, (LocalDateTime{2026, 1, 1, 9, 0, 0}));
  EXPECT_EQ(before[1].fire, (LocalDateTime{2025, 12, 31, 21, 30, 5}));

  app.Frames(1);  // the end of the frame saves
  EXPECT_EQ(NotificationSchedule::Load(NotificationSchedule::PathIn(app.data.path())), before);
  app.Relaunch();
  EXPECT_EQ(app.notifications().scheduled(), before);
  // The listing follows the order of scheduling, not of fire time: the entry due first stands
  // second. Quotes inside a text are escaped.
  EXPECT_EQ(NotificationSchedule::List(app.data.path()),
            "2026-01-01T09:00:00  id 12  \"Day one\"  \"A \\\"quoted\\\" text\"\n"
            "2025-12-31T21:30:05  id 1  \"Zelvora\"  \"Come back\"\n"
            "2026-01-01T21:30:00  id 12  \"Zelvora\"  \"Come back\"\n");
}

TEST(Notifications, CancellingOneRemovesEveryEntryOfItsIdAndCancelAllEmptiesTheStoredSchedule) {
  ServicesApp app;
  NotificationScheduler& scheduler = app.services().notifications();
  for (int id : {3, 4, 3, 5}) scheduler.Schedule(Params(id, 60.0 * id));
  scheduler.Cancel(3);
  // Cancelling an id that was never scheduled leaves the others alone.
  scheduler.Cancel(99);
  std::vector<int> ids;
  for (const auto& e : app.notifications().scheduled()) ids.push_back(e.params.id);
  EXPECT_EQ(ids, (std::vector<int>{4, 5}));
  app.Relaunch();  // shutting down saves what the last frame did not
  EXPECT_EQ(app.notifications().scheduled().size(), 2u);

  app.services().notifications().CancelAll();
  app.Frames(1);
  EXPECT_TRUE(NotificationSchedule::Load(NotificationSchedule::PathIn(app.data.path())).empty());
  EXPECT_EQ(NotificationSchedule::List(app.data.path()), "No notifications scheduled.\n");
}

TEST(Notifications, ADelayThatIsNotPositiveIsDroppedWithAnInformationLine) {
  ServicesApp app;
  // NaN compares false with everything, so a check written only as "delay <= 0" would let it
  // through.
  for (double delay : {0.0, -3600.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    const std::int64_t mark = Log::Next();
    EXPECT_FALSE(app.services().notifications().Schedule(Params(7, delay)));
    const auto lines = Log::Since(mark);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_NE(lines[0].text.find("Notification 7 not scheduled"), std::string::npos) << lines[0].text;
  }
  EXPECT_TRUE(app.notifications().scheduled().empty());
}

TEST(Notifications, AMalformedScheduleIsRefusedWithItsLineAndMovedAsideAtLaunch) {
  ServicesApp app;
  app.services().notifications().Schedule(Params(2, 60));
  // Shutting down writes the schedule, so there is a file to damage.
  app.Relaunch();
  const std::string path = NotificationSchedule::PathIn(app.data.path());
  std::string text = testing::ReadAll(path);
  // Replaces the six characters of "id":2 so that the id becomes a string. The file stays valid
  // JSON, and only the check of the value's type can refuse it.
  text.replace(text.find("\"id\":2"), 6, "\"id\":\"2\"");
  testing::WriteAll(path, text);

  try {
    NotificationSchedule::Load(path);
    FAIL() << "a string id was accepted";
  } catch (const ConfigError& e) {
    // The line reported is that of the faulty entry, which is the second line of the file.
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.message(), "'id' must be a whole number that fits 32 bits");
  }
  const std::int64_t mark = Log::Next();
  app.Relaunch();
  // A direct load throws, but a launch carries on: it logs one error, starts with an empty
  // schedule and keeps the refused file under a ".bad-" name.
  EXPECT_EQ(testing::ErrorsSince(mark).size(), 1u);
  EXPECT_TRUE(app.notifications().scheduled().empty());
  EXPECT_EQ(app.data.FilesWith(std::string(NotificationSchedule::kFile) + ".bad-").size(), 1u);
}

}  // namespace
}  // namespace zv
