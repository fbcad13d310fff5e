// What first, same-day and later launches hand to the scheduler (ids, fire times, texts), the
// stored progress, the test notification, and a first-launch time that cannot be read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/services/JsonDocument.h"
#include "platform/services/NotificationSchedule.h"
#include "platform/services/PlainPrefs.h"
#include "services/EngageFixture.h"

namespace zv::testing {
namespace {

using ::testing::Contains;
using ::testing::Each;

// Launches the app at chosen local times and checks the schedule NotificationController builds,
// read from the calls a recording scheduler kept or from the shipped scheduler itself. A test sets
// `days` and, where needed, stores earlier progress, then launches and compares ids, fire times
// and texts. Progress is a first-launch time and a counter in the preferences; both stay in the
// data folder, so consecutive launches in a test build on each other. The helpers turn each
// record's delay back into a local time relative to the latest launch. At builds one configured
// time, and makes a title from each text when none are given.
NotificationTime At(int hour, std::vector<std::string> texts = {"text"},
                    std::vector<std::string> titles = {}) {
  if (titles.empty())
    for (const std::string& t : texts) titles.push_back("title of " + t);
  return {hour, std::move(titles), std::move(texts)};
}

// C = 5: day 0 at +2 h and +6 h; days 1 to 3 at clock hours; the last day once, at 19.
NotificationData FiveDays() {
  // The days hold 2, 2, 1, 2 and 1 times, 8 in all and 6 after day 0, which is where the expected
  // sizes come from. An entry's id is its day's base id plus the day index plus the index of the
  // time, so the second time of day 3 gets 400 + 3 + 1 = 404.
  return {{{100, {At(2, {"soon"}), At(6)}},
           {200, {At(9, {"morning"}), At(19)}},
           {300, {At(12)}},
           {400, {At(10), At(18)}},
           {500, {At(19, {"daily"})}}}};
}

// C = 14, one time a day, ids 100 apart.
NotificationData FourteenDays() {
  NotificationData data;
  for (int i = 0; i < 14; ++i)
    data.list_NotificationDays.push_back({100 * (i + 1), {At(i == 0 ? 2 : 8 + i % 12)}});
  // Day 0 holds hours after the launch, the others clock hours from 8 to 19. The remainder wraps
  // the hour, so day 11 is at 19, day 12 at 8 and day 13 at 9.
  return data;
}

// Midnight of the same date. Two such values differ by a multiple of 86400, so the division in
// DayOffset leaves no remainder.
std::int64_t DateOnly(const LocalDateTime& t) {
  return LocalDateTime{t.year, t.month, t.day, 0, 0, 0}.ToSeconds();
}

class NotificationControllerTest : public EngageFixture {
 protected:
  NotificationControllerTest() {
    boot.fireBase = false;
    // A test may replace these before it launches; the boot scene hands them to the controller
    // while it is built.
    days = FiveDays();
  }

  std::string FirstKey() const {
    // Needs a running engine, so neither key can be asked for before the first launch.
    return NotificationController::StoredKey(*engine, NotificationController::KEY_NOTIFICATION_DAY_FIRST);
  }
  std::string CounterKey() const {
    return NotificationController::StoredKey(*engine, NotificationController::KEY_NOTIFICATION_DAY);
  }
  PlainPrefs& prefs() { return PlainPrefs::Of(*engine); }
  // A result of -1 means that no counter is stored, which no real count can be mistaken for.
  int Counter() { return prefs().GetInt(CounterKey(), -1); }

  // Stores the notification progress as an earlier launch would have left it.
  void StoreProgress(const PrefValue& first, int counter) {
    // With the controller left out of the boot scene, this launch writes no progress of its own
    // over the values stored here. The test's own setting is put back afterwards for the launch
    // under test.
    const bool notifications = std::exchange(boot.notifications, false);
    Launch({2025, 1, 1, 12, 0, 0});
    // Taken as a PrefValue rather than a string, so a test can also store a value of the wrong
    // type.
    prefs().Set(FirstKey(), first);
    prefs().SetInt(CounterKey(), counter);
    ASSERT_TRUE(prefs().Flush());
    boot.notifications = notifications;
  }

  // Day offset of a record's fire time from the launch date.
  int DayOffset(const NotificationParams& p) const {
    // Counts calendar dates, not 24-hour spans. From a launch on 10 March at 21:30 to 9:00 on the
    // 11th is eleven and a half hours, and the offset is 1.
    return static_cast<int>((DateOnly(FireOf(p)) - DateOnly(launchedAt)) / 86400);
  }
  // A clock-hour entry: its id, day offset and hour, a minute of 0 or 30, and a delay that is
  // exactly the time until then.
  void ExpectClockEntry(const NotificationParams& p, int id, int dayOffset, int hour) const {
    SCOPED_TRACE("id " + std::to_string(id));
    EXPECT_EQ(p.id, id);
    const LocalDateTime fire = FireOf(p);
    EXPECT_EQ(DayOffset(p), dayOffset) << fire.ToIso();
    EXPECT_EQ(fire.hour, hour) << fire.ToIso();
    EXPECT_TRUE(fire.minute == 0 || fire.minute == 30) << fire.ToIso();
    EXPECT_EQ(fire.second, 0);
    // FireOf drops any fraction of a second, so the checks above could not see one.
    EXPECT_EQ(p.delaySeconds, std::floor(p.delaySeconds)) << "whole seconds from the launch";
  }
  // The 15 repeats of the last day (one time at `hour`) from index `from`: ids idBase + k on day
  // offsets r + base + k, with r 1 or 2. Returns r.
  int ExpectRepeats(const std::vector<NotificationParams>& s, std::size_t from, int base, int idBase,
                    int hour) const {
    EXPECT_EQ(s.size(), from + 15) << "15 repeats close the schedule";
    // The expectation above does not stop the test, so this return keeps the indexing below within
    // the vector.
    if (s.size() < from + 15) return 0;
    // r is read from the first repeat and then required of all fifteen, so one draw must serve the
    // whole run. With base 8 and a first offset of 9, r is 1 and the last repeat falls on offset 1
    // + 8 + 14 = 23.
    const int r = DayOffset(s[from]) - base;
    EXPECT_TRUE(r == 1 || r == 2) << "r = " << r;
    for (int k = 0; k < 15; ++k)
      ExpectClockEntry(s[from + static_cast<std::size_t>(k)], idBase + k, r + base + k, hour);
    return r;
  }
  // A device with no notification progress stored.
  void ForgetProgress() {
    // The data folder outlasts a launch, so progress has to be deleted for the next launch to
    // count as a first one. As in StoreProgress, the controller stays out so that it cannot write
    // new progress.
    const bool notifications = std::exchange(boot.notifications, false);
    Launch({2025, 1, 1, 12, 0, 0});
    prefs().DeleteKey(FirstKey());
    prefs().DeleteKey(CounterKey());
    ASSERT_TRUE(prefs().Flush());
    boot.notifications = notifications;
  }
  bool StartsWithCancelAll() const {
    // Old entries must be cleared before new ones are added, so the cancel has to be the very
    // first call.
    return !calls.empty() && calls.front().kind == SchedulerCall::Kind::CancelAll;
  }
};

TEST_F(NotificationControllerTest, FirstLaunchAt2130SkipsDayZeroAndRepeatsFromDayNineOrTen) {
  Launch({2025, 3, 10, 21, 30, 0});
  EXPECT_TRUE(StartsWithCancelAll());
  const auto s = Scheduled();
  ASSERT_EQ(s.size(), 6u + 15u);
  ExpectClockEntry(s[0], 201, 1, 9);
  ExpectClockEntry(s[1], 202, 1, 19);
  ExpectClockEntry(s[2], 302, 2, 12);
  ExpectClockEntry(s[3], 403, 3, 10);
  ExpectClockEntry(s[4], 404, 3, 18);
  ExpectClockEntry(s[5], 504, 4, 19);
  // N = 8 counts day 0's two times although they were skipped: ids from 5 + 8 + 1 + 500.
  ExpectRepeats(s, 6, 8, 514, 19);

  // One draw shared by the whole schedule would leave a single member in this set.
  std::set<int> minutes;
  for (const auto& p : s) minutes.insert(FireOf(p).minute);
  EXPECT_EQ(minutes, (std::set<int>{0, 30})) << "each entry draws its own half hour";
  EXPECT_EQ(prefs().GetString(FirstKey(), ""), "2025-03-10T21:30:00");
  EXPECT_EQ(Counter(), 1);
  // Opens the file anew while the engine is still running, so the value must come from disk and
  // not from the live preferences.
  EXPECT_EQ(PlainPrefs(data / PlainPrefs::kFileName).GetInt(CounterKey(), -1), 1)
      << "flushed to disk at once";
}

TEST_F(NotificationControllerTest, FirstLaunchAtTenFiresDayZeroAfterExactHours) {
  Launch({2025, 3, 10, 10, 0, 0});
  const auto s = Scheduled();
  ASSERT_EQ(s.size(), 2u + 6u + 15u);
  EXPECT_EQ(s[0].id, 100);
  EXPECT_EQ(s[0].delaySeconds, 7200.0) << "an exact two hours, no half-hour draw";
  EXPECT_EQ(FireOf(s[0]).ToIso(), "2025-03-10T12:00:00");
  EXPECT_EQ(s[1].id, 101);
  EXPECT_EQ(FireOf(s[1]).ToIso(), "2025-03-10T16:00:00");
  ExpectClockEntry(s[2], 201, 1, 9);
  // The repeats start at index 2 + 6 = 8. Their offsets and ids equal those of the late launch,
  // because day 0 counts toward N whether or not it was scheduled.
  ExpectRepeats(s, 8, 8, 514, 19);

  NotificationParams want;
  want.id = 100;
  want.delaySeconds = 7200;
  want.title = "title of soon";
  want.message = "soon";
  want.ticker = "Ticker";
  want.sound = want.vibrate = want.light = true;
  want.smallIcon = NotificationScheduler::kIconBell;
  want.smallIconColor = {1, 1, 1, 1};
  want.largeIcon = "app_icon";
  // Compares the whole record, so fields not set in `want` must still hold their defaults.
  EXPECT_EQ(s[0], want);
}

TEST_F(NotificationControllerTest, DayZeroIsScheduledFromFourToTwentyOClock) {
  // Each pair lies one second either side of a limit: 4:00:00 is the first moment included and
  // 21:00:00 the first one excluded.
  const std::pair<LocalDateTime, bool> cases[] = {
      {{2025, 3, 10, 3, 59, 59}, false},
      {{2025, 3, 10, 4, 0, 0}, true},
      {{2025, 3, 10, 20, 59, 59}, true},
      {{2025, 3, 10, 21, 0, 0}, false},
  };
  for (const auto& [at, dayZero] : cases) {
    SCOPED_TRACE(at.ToIso());
    // All cases share one date, so without this the second would be a same-day relaunch and
    // schedule nothing.
    ForgetProgress();
    Launch(at);
    const auto s = Scheduled();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0].id == 100, dayZero);
    EXPECT_EQ(s.size(), (dayZero ? 2u : 0u) + 6u + 15u);
  }
}

TEST_F(NotificationControllerTest, YearEndCarriesIntoTheNextYear) {
  Launch({2025, 12, 31, 10, 0, 0});
  const auto s = Scheduled();
  ASSERT_GE(s.size(), 3u);
  // The launch at 10:00 includes day 0, so its two entries come first and index 2 is the first
  // clock-hour entry. The half-hour draw is why two times are accepted below.
  ASSERT_EQ(s[2].id, 201);
  const LocalDateTime fire = FireOf(s[2]);
  EXPECT_TRUE(fire.ToIso() == "2026-01-01T09:00:00" || fire.ToIso() == "2026-01-01T09:30:00") << fire.ToIso();
}

TEST_F(NotificationControllerTest, RelaunchOnTheSameDayChangesNothing) {
  Launch({2025, 3, 10, 10, 0, 0});
  // Almost fourteen hours later but still on the same date. Launch empties `calls` before it loads
  // the scene, so whatever is found there belongs to this relaunch.
  Launch({2025, 3, 10, 23, 59, 59});
  EXPECT_TRUE(calls.empty()) << "no cancel and no new schedule";
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(prefs().GetString(FirstKey(), ""), "2025-03-10T10:00:00");
}

TEST_F(NotificationControllerTest, SecondDayWithCounterOneSchedulesTheRemainingDays) {
  Launch({2025, 3, 10, 10, 0, 0});
  // A stored counter of 1 makes the schedule begin with day 2, placed on tomorrow. Each day's
  // offset is its index minus the counter, so days 2, 3 and 4 land on offsets 1, 2 and 3.
  Launch({2025, 3, 11, 8, 0, 0});
  EXPECT_TRUE(StartsWithCancelAll());
  auto s = Scheduled();
  ASSERT_EQ(s.size(), 4u + 15u);
  ExpectClockEntry(s[0], 302, 1, 12);
  ExpectClockEntry(s[1], 403, 2, 10);
  ExpectClockEntry(s[2], 404, 2, 18);
  ExpectClockEntry(s[3], 504, 3, 19);
  // N = 4 (days 2 to 4); the last day repeats from r + 7 to r + 21 days later.
  ExpectRepeats(s, 4, 7, 5 + 4 + 1 + 500, 19);
  EXPECT_EQ(Counter(), 2);

  // The counter counts rebuilding launches, not days.
  Launch({2025, 3, 11, 9, 0, 0});
  EXPECT_TRUE(StartsWithCancelAll());
  s = Scheduled();
  ASSERT_EQ(s.size(), 3u + 15u);
  ExpectClockEntry(s[0], 403, 1, 10);
  EXPECT_EQ(Counter(), 3);
}

TEST_F(NotificationControllerTest, ACounterPastTheLastDayRepeatsOnlyTheLastDay) {
  StoreProgress(std::string("2025-01-01T12:00:00"), 5);
  Launch({2025, 3, 10, 10, 0, 0});
  EXPECT_TRUE(StartsWithCancelAll());
  // No regular day is left after a counter of 5, so the list holds the repeats alone. They begin r
  // days ahead, and their ids start at the last day's base id itself.
  ExpectRepeats(Scheduled(), 0, 0, 500, 19);
  EXPECT_EQ(Counter(), 6);
}

TEST_F(NotificationControllerTest, CounterTwelveOfFourteenHandsOverPastRepeats) {
  days = FourteenDays();
  StoreProgress(std::string("2025-01-01T12:00:00"), 12);
  Launch({2025, 3, 10, 8, 0, 0});
  const auto s = Scheduled();
  ASSERT_EQ(s.size(), 1u + 15u);
  ExpectClockEntry(s[0], 1400 + 13, 1, 8 + 13 % 12);
  // N = 1; the repeat pass starts at offset r - 4.
  const int r = ExpectRepeats(s, 1, -4, 14 + 1 + 1 + 1400, 9);
  // With r = 1 the offsets run from -3 to 11, so the first three repeats are past; with r = 2 it
  // is the first two. The repeat on offset 0 still lies ahead, because the launch is at 8:00 and
  // the entry is due at 9:00 or 9:30.
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(s[1 + static_cast<std::size_t>(k)].delaySeconds < 0, r - 4 + k < 0) << "repeat " << k;
  EXPECT_LT(s[1].delaySeconds, 0) << "the first repeats lie in the past and are handed over as they are";
  EXPECT_EQ(Counter(), 13);
}

TEST_F(NotificationControllerTest, TitleAndTextComeFromOneIndex) {
  // The 9 o'clock time has one text but two titles, and the 19 o'clock time has three of each with
  // matching digits, so a text and title from different indexes can be told apart.
  days = {{{100, {At(2)}},
           {200, {At(9, {"only"}, {"first", "second"}), At(19, {"t0", "t1", "t2"}, {"T0", "T1", "T2"})}}}};
  Launch({2025, 3, 10, 10, 0, 0});
  std::set<std::string> used;
  int single = 0;
  for (const auto& p : Scheduled()) {
    if (p.message == "only") {
      ++single;
      EXPECT_EQ(p.title, "first") << "one text: that text and the first title, every time";
    } else if (p.message.size() == 2) {
      EXPECT_EQ(p.title, "T" + p.message.substr(1));
      used.insert(p.message);
    }
  }
  // Every time of the last day is repeated, not just one: the entry of day 1 itself and its 15
  // repeats.
  EXPECT_EQ(single, 1 + 15);
  EXPECT_GT(used.size(), 1u) << "the index is drawn per entry";
}

TEST_F(NotificationControllerTest, TestFlagSendsItsNotificationAfterTheRebuild) {
  boot.testFlag = true;
  Launch({2025, 3, 10, 10, 0, 0});
  // Taken before a frame has run. The test notification comes with the first frame, after the
  // rebuild's cancel, which would otherwise remove it.
  const std::size_t rebuilt = Scheduled().size();
  EXPECT_EQ(rebuilt, 2u + 6u + 15u);
  Frames(1);
  const auto s = Scheduled();
  ASSERT_EQ(s.size(), rebuilt + 1);
  EXPECT_EQ(s.back().id, 1);
  EXPECT_EQ(s.back().delaySeconds, 5.0);
  EXPECT_EQ(s.back().message, "Test Notication");
  EXPECT_EQ(s.back().title, "Zelvora");

  // The same through the scheduler that ships: due five seconds after the start.
  ForgetProgress();
  // With the recorder off, `calls` stays empty, so the result is read from the local scheduler
  // instead.
  boot.recordNotifications = false;
  Launch({2025, 3, 10, 11, 0, 0});
  Frames(1);
  const auto& kept = services().localNotifications().scheduled();
  ASSERT_EQ(kept.size(), rebuilt + 1);
  EXPECT_EQ(kept.back().params.id, 1);
  EXPECT_EQ(kept.back().fire.ToIso(), "2025-03-10T11:00:05");
}

TEST_F(NotificationControllerTest, WithoutTheTestFlagNoTestNotification) {
  Launch({2025, 3, 10, 10, 0, 0});
  Frames(2);
  for (const auto& p : Scheduled()) EXPECT_NE(p.id, 1);
}

TEST_F(NotificationControllerTest, AnUnreadableFirstLaunchTimeStartsOver) {
  // The cases are a text that is no date, a well-formed one naming a day that does not exist, and
  // a value that is not a string. The last is reported by its type instead of its content.
  const std::pair<PrefValue, std::string> cases[] = {
      {std::string("not a date"), "\"not a date\""},
      {std::string("2025-02-30T10:00:00"), "\"2025-02-30T10:00:00\""},
      {std::int32_t{20250101}, "of type int"},
  };
  for (const auto& [stored, shown] : cases) {
    SCOPED_TRACE(shown);
    // A counter of 7 is past the last day. If it were kept, just the repeats would be scheduled,
    // so finding id 100 and a counter of 1 shows that both stored values were replaced.
    StoreProgress(stored, 7);
    Launch({2025, 3, 10, 10, 0, 0});
    // The mark belongs to the latest launch, so errors from the launch that stored the progress
    // are left out.
    const auto errors = ErrorsSince(logMark);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Notification first-launch time " + shown +
                             " cannot be read as a date and time; treated as a first launch");
    EXPECT_EQ(prefs().GetString(FirstKey(), ""), "2025-03-10T10:00:00") << "rewritten";
    EXPECT_EQ(Counter(), 1);
    EXPECT_TRUE(StartsWithCancelAll());
    ASSERT_FALSE(Scheduled().empty());
    EXPECT_EQ(Scheduled().front().id, 100) << "the first-launch schedule, day 0 included";
  }
}

// The shipped days, over every kind of launch and both random offsets: no two notifications of
// one schedule share an id, and none takes the test notification's id.
TEST_F(NotificationControllerTest, ShippedDaysGiveSchedulesWithoutClashingIds) {
  // Loading happens before any launch has set the fixture's mark, so the errors need a mark of
  // their own.
  const std::int64_t mark = Log::Next();
  days = NotificationData::Load(ZELVORA_DATA_DIR, "");
  EXPECT_TRUE(ErrorsSince(mark).empty());
  const int C = static_cast<int>(days.list_NotificationDays.size());
  ASSERT_GE(C, 5);
  boot.testFlag = true;
  std::set<int> offsets;
  for (std::uint64_t seed = 1; seed <= 4; ++seed)
    for (const int hour : {10, 22}) {
      ForgetProgress();
      // Starts with no progress and goes on until the counter has passed the last day, so every
      // length of remaining schedule is met. The date is day 1 + launch of June, which exists as
      // long as C is at most 28.
      for (int launch = 0; launch <= C + 1; ++launch) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", first launch at " + std::to_string(hour) +
                     ", launch " + std::to_string(launch));
        Launch({2025, 6, 1 + launch, hour, 0, 0}, seed * 100 + static_cast<std::uint64_t>(launch));
        Frames(1);
        std::set<int> ids;
        for (const auto& p : Scheduled()) EXPECT_TRUE(ids.insert(p.id).second) << "id " << p.id << " twice";
        EXPECT_EQ(ids.count(1), 1u);
        const auto s = Scheduled();
        // The test notification is last and the 15 repeats stand before it, so the sixteenth entry
        // from the end is the first repeat. The size check keeps that index in range.
        if (launch == 0 && s.size() > 16) offsets.insert(DayOffset(s[s.size() - 16]));
      }
    }
  EXPECT_EQ(offsets, (std::set<int>{9, 10})) << "both random offsets were met";
}

// The largest configuration the reader accepts, at the clock's latest day, with texts that
// JSON writes six times longer (control characters): the schedule the launch writes still
// reads back whole.
TEST_F(NotificationControllerTest, TheLargestConfigurationWritesAScheduleThatReadsBack) {
  boot.recordNotifications = false;
  const std::string text(NotificationData::kMaxTextBytes, '\x01');
  days = {};
  for (std::size_t d = 0; d < NotificationData::kMaxDays; ++d) {
    NotificationDay day{static_cast<int>(100 * (d + 1)), {}};
    // Day 0 counts hours from the launch, starting at one; the other days use clock hours from 8
    // in steps of two.
    for (std::size_t t = 0; t < NotificationData::kMaxTimesPerDay; ++t)
      day.list_Times.push_back(
          At(d == 0 ? static_cast<int>(t + 1) : static_cast<int>(8 + 2 * t), {text}, {text}));
    days.list_NotificationDays.push_back(std::move(day));
  }
  LocalDateTime lastDay = DeviceClock::kLatest;
  // An hour between 4 and 20 brings day 0 into the schedule, so no configured entry is left out.
  lastDay.hour = 10;
  Launch(lastDay);
  // Read before the engine is destroyed, since the services go with it and the file is then the
  // one source left.
  const std::size_t scheduled = services().localNotifications().scheduled().size();
  // More than the configured entries alone, so the repeats are part of what has to fit.
  EXPECT_GT(scheduled, NotificationData::kMaxDays * NotificationData::kMaxTimesPerDay);
  engine.reset();
  const std::string path = NotificationSchedule::PathIn(data.path());
  // The file must stay within the JSON reader's size limit for the load below to bring back every
  // entry.
  EXPECT_LE(ReadAll(path).size(), JsonDocument::kMaxFileBytes);
  EXPECT_EQ(NotificationSchedule::Load(path).size(), scheduled);
}

}  // namespace
}  // namespace zv::testing
