// The notification schedule a launch builds, through the real binary: kept on disk as soon as
// it is built, and built from the default when the stored day counter is out of range.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/NotificationSchedule.h"
#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

using Json = nlohmann::json;

// The tests plant values under these names, which must match the keys the game reads exactly;
// otherwise the planted counter would go unnoticed and the expected log line would be missing.
const char* const kCounterKey = "KEY_NOTIFICATION_DAY_CONNECTED_COM.ZELVORA.GAME";
const char* const kFirstKey = "KEY_NOTIFICATION_DAY_FIRST_CONNECTED_COM.ZELVORA.GAME";

class NotificationLaunchTest : public ZelvoraProcess {
 protected:
  // The fixed clock lets schedules from separate runs be compared entry by entry, as fire times
  // depend on the launch time.
  std::vector<std::string> Args() const {
    return {"--headless", "--drive", "--data-dir", data(), "--clock", "2025-03-10T10:00:00"};
  }
  std::string data() const { return (scratch_ / "data").string(); }
};

TEST_F(NotificationLaunchTest, TheFirstLaunchsScheduleOutlivesAKillInTheFirstFrame) {
  const auto game = Start(Args());
  ASSERT_TRUE(game->Send(R"({"cmd":"notifications"})"));
  const Json answer = Json::parse(game->ReadLine());
  // More than ten entries are demanded so that the comparison with the file cannot pass on two
  // empty lists, and front() below has an entry to return.
  const std::size_t scheduled = answer.at("scheduled").size();
  ASSERT_GT(scheduled, 10u) << answer.dump();
  // SIGKILL cannot be caught, so nothing can be saved on the way out: what is on disk was written
  // before this point.
  EXPECT_EQ(game->Kill(SIGKILL), 128 + SIGKILL);

  // Reads the file back with the game's own loader, then compares the number of entries and the
  // first fire time with the answer given before the kill.
  const auto kept = NotificationSchedule::Load(NotificationSchedule::PathIn(data()));
  ASSERT_EQ(kept.size(), scheduled);
  EXPECT_EQ(kept.front().fire.ToIso(), answer["scheduled"][0]["fire"]);
}

TEST_F(NotificationLaunchTest, AnOutOfRangeDayCounterReadsAsTheDefault) {
  // A later day's launch with the counter at `value`: its schedule and its log.
  auto laterLaunch = [&](long long value) {
    // An empty folder for every value, so no schedule or preference from the call before is left.
    std::filesystem::remove_all(data());
    // The relaunch comes after both saves, so the new launch finds the planted first day and
    // counter. Five requests give five answers: the schedule is at index 3 and the log at index 4.
    const std::string script = R"({"cmd":"set_pref","store":"plain","type":"string","key":")" +
                               std::string(kFirstKey) +
                               R"(","value":"2025-03-01T10:00:00"})"
                               "\n"
                               R"({"cmd":"set_pref","store":"plain","type":"int","key":")" +
                               kCounterKey + R"(","value":)" + std::to_string(value) +
                               "}\n"
                               R"({"cmd":"relaunch"})"
                               "\n"
                               R"({"cmd":"notifications"})"
                               "\n"
                               R"({"cmd":"log"})"
                               "\n";
    const ProcessOutcome run = Run(Args(), script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const auto lines = run.lines();
    EXPECT_EQ(lines.size(), 5u) << run.out;
    return lines.size() == 5 ? std::make_pair(Json::parse(lines[3]), Json::parse(lines[4]))
                             : std::make_pair(Json(), Json());
  };
  // Counter 0 gives the reference schedule that each out-of-range value must lead to.
  const Json expected = laterLaunch(0).first.at("scheduled");
  ASSERT_GT(expected.size(), 10u);
  // The value just below zero and both ends of int.
  for (const long long value : {-1LL, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)}) {
    SCOPED_TRACE(value);
    const auto [notifications, log] = laterLaunch(value);
    ASSERT_EQ(notifications.value("ok", false), true) << notifications.dump();
    EXPECT_EQ(notifications["scheduled"], expected);
    // The message must name the rejected value, as in "Notification day counter -1 is out of
    // range"; what follows in the log line is left open.
    const std::string said = "Notification day counter " + std::to_string(value) + " is out of range";
    bool logged = false;
    for (const Json& line : log["lines"]) logged |= line["text"].get<std::string>().starts_with(said);
    EXPECT_TRUE(logged) << log.dump();
  }
}

}  // namespace
}  // namespace zv::testing
