// `zelvora notifications`: the listing of what a launch scheduled, read from the data folder
// by the real binary (a launch of the game in this process writes the schedule first).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/services/NotificationSchedule.h"
#include "services/EngageFixture.h"

namespace zv::testing {
namespace {

// Runs the command-line binary through a shell pipe and compares its text and exit code with what
// the game library itself says about the same data folder. The fixture's folder is the only link
// between the two processes: the test process writes a schedule there, by a launch or by hand, and
// the child reads it. After a launch the engine has to be destroyed before the child starts,
// because the schedule is saved at that point.
struct CliRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

CliRun Zelvora(const std::string& args) {
  CliRun run;
  FILE* pipe = ::popen((std::string(ZELVORA_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code. A child ended by a signal becomes -1, like a
  // pipe that never opened, so neither matches an expected code.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class NotificationsCommandTest : public EngageFixture {};

TEST_F(NotificationsCommandTest, ListsWhatTheLaunchScheduled) {
  const CliRun empty = Zelvora("notifications --data-dir " + data.path());
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.output, "No notifications scheduled.\n");

  boot = {.fireBase = false, .notifications = true, .testFlag = true, .recordNotifications = false};
  days = NotificationData::Load(ZELVORA_DATA_DIR, "");
  Launch({2025, 3, 10, 10, 0, 0});
  Frames(1);
  const std::size_t scheduled = services().localNotifications().scheduled().size();
  engine.reset();  // saves the schedule

  const CliRun list = Zelvora("notifications --data-dir " + data.path());
  EXPECT_EQ(list.exitCode, 0) << list.output;
  EXPECT_EQ(list.output, NotificationSchedule::List(data.path()));
  EXPECT_EQ(static_cast<std::size_t>(std::count(list.output.begin(), list.output.end(), '\n')), scheduled);
  EXPECT_THAT(list.output,
              ::testing::HasSubstr("2025-03-10T10:00:05  id 1  \"Zelvora\"  \"Test Notication\"\n"));
  // The noon entry is listed first although the entry of 10:00:05 is earlier, so the listing is
  // not ordered by time.
  EXPECT_THAT(list.output, ::testing::StartsWith("2025-03-10T12:00:00  id 100  "));
}

TEST_F(NotificationsCommandTest, AMalformedScheduleIsNamedWithItsLine) {
  // The incomplete entry stands on the second line of the file, which is where the ":2: " in the
  // expected message comes from.
  WriteAll(NotificationSchedule::PathIn(data.path()), "{\"scheduled\": [\n  {\"id\": 1}\n]}\n");
  const CliRun run = Zelvora("notifications --data-dir " + data.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output,
              ::testing::StartsWith("zelvora: " + NotificationSchedule::PathIn(data.path()) + ":2: "));
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1);

  // Wrong usage exits with 2, while unreadable data above exits with 1.
  const CliRun drive = Zelvora("notifications --drive");
  EXPECT_EQ(drive.exitCode, 2) << drive.output;
}

}  // namespace
}  // namespace zv::testing
