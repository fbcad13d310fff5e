// The local remote-configuration service: fetches that end on the worker thread after the
// latency, what each served status does, activation, the cache expiry, and what lasts
// across launches.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/services/ServicesTestSupport.h"

namespace zv {
namespace {

using testing::ServicesApp;

// Writes the source file into the game's configuration folder. The running service does not have
// to notice it, so callers relaunch afterwards.
void ShipSource(ServicesApp& app, const std::string& json) {
  testing::WriteAll(app.config / LocalRemoteConfig::kSourceFile, json);
}

// The tests below depend on these numbers: 0.3 seconds of frames passes the latency, 0.2 does not,
// and a throttled answer ends 600 seconds later.
constexpr const char* kShipped = R"({
  "status": "success",
  "latency_seconds": 0.25,
  "throttle_seconds": 600,
  "values": {"DelayInter": "45", "config_test_string": "remote string"}
})";

// Launches with the shipped source above and the game's defaults registered.
struct RemoteFixture : ::testing::Test {
  // The order matters. The source has to be on disk before the relaunch reads it, and the defaults
  // are registered on the service that the relaunch made.
  RemoteFixture() {
    ShipSource(app, kShipped);
    app.Relaunch();
    app.remote().SetDefaults({{"config_test_string", "default local string"},
                              {"config_test_int", 1},
                              {"config_test_float", 1.0},
                              {"config_test_bool", false}});
  }
  ServicesApp app;
};

TEST_F(RemoteFixture, AFetchEndsOnTheWorkerAfterItsLatencyAndActivationMakesItsValuesReadable) {
  RemoteConfigService& remote = app.services().remoteConfig();
  EXPECT_EQ(remote.GetString("config_test_string"), "default local string");
  EXPECT_EQ(remote.GetString("config_test_int"), "1");
  // Defaults of every type used here can be read as text, and the float keeps its decimal part:
  // "1.0", not "1".
  EXPECT_EQ(remote.GetString("config_test_float"), "1.0");
  EXPECT_EQ(remote.GetString("config_test_bool"), "false");
  // A key that is served but not yet activated, and has no default, reads as an empty string.
  EXPECT_EQ(remote.GetString("DelayInter"), "");

  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  std::string seenInContinuation;
  // An expiry of 0 accepts no cached values, so this call does fetch.
  AsyncTask fetch = remote.Fetch(0);
  // The lambda writes to locals of this test from the worker thread. They are read only after
  // handled has completed, which the assertion below makes sure of.
  AsyncTask handled = fetch.ContinueWith([&](const AsyncTask& t) {
    ranOn = std::this_thread::get_id();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(remote.info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_TRUE(remote.Activate());
    seenInContinuation = remote.GetString("DelayInter");
  });

  // 0.2 seconds is still short of the 0.25 latency; the further 0.1 passes it.
  app.Seconds(0.2);
  EXPECT_FALSE(fetch.IsCompleted());
  app.Seconds(0.1);
  // The frame that released the fetch waited for its completion.
  ASSERT_TRUE(handled.IsCompletedSuccessfully());
  EXPECT_NE(ranOn, main);
  EXPECT_EQ(seenInContinuation, "45");
  EXPECT_EQ(remote.GetString("config_test_string"), "remote string");
  EXPECT_EQ(remote.GetString("config_test_int"), "1");  // not served: the default shows through
  // The fetch ended about 0.3 seconds after the start, and the time holds whole seconds, so it
  // still shows 9:00:00.
  EXPECT_EQ(remote.info().fetchTime, (LocalDateTime{2025, 3, 10, 9, 0, 0}));
  EXPECT_FALSE(remote.Activate());  // nothing new
}

// One row of the table below. The state of the task and the reported status are separate: a
// throttled fetch completes, yet its status is Failure. Code that only looks at the task would
// miss that. The reason is compared only for a Failure.
struct StatusCase {
  const char* name;
  ServedStatus served;
  bool online;
  AsyncTask::State end;
  LastFetchStatus status;
  FetchFailureReason reason;
};

TEST_F(RemoteFixture, EachServedStatusEndsTheFetchAndSetsItsInformation) {
  const StatusCase cases[] = {
      {"throttled", ServedStatus::Throttled, true, AsyncTask::State::Completed, LastFetchStatus::Failure,
       FetchFailureReason::Throttled},
      {"error", ServedStatus::Error, true, AsyncTask::State::Faulted, LastFetchStatus::Failure,
       FetchFailureReason::Error},
      {"pending", ServedStatus::Pending, true, AsyncTask::State::Completed, LastFetchStatus::Pending,
       FetchFailureReason::Invalid},
      {"unavailable", ServedStatus::Unavailable, true, AsyncTask::State::Faulted, LastFetchStatus::Failure,
       FetchFailureReason::Error},
      {"offline", ServedStatus::Success, false, AsyncTask::State::Faulted, LastFetchStatus::Failure,
       FetchFailureReason::Error},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    app.Relaunch();
    // The value 99 is served with each bad status, so a fetch that let values through would show
    // in the last check of the loop.
    ASSERT_TRUE(app.remote().Serve({{"DelayInter", "99"}}, c.served));
    // Reachability is set after the relaunch and before the fetch. In the offline row it makes the
    // fetch fail although the served status is Success.
    app.engine().application().SetInternetReachable(c.online);
    AsyncTask fetch = app.remote().Fetch(0);
    app.Seconds(0.3);
    ASSERT_EQ(fetch.state(), c.end);
    const FetchInfo info = app.remote().info();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    }
    if (c.served == ServedStatus::Throttled) {
      // Answered at the end of the frame that passed the 0.25 s latency: 15 frames in.
      const double answered = app.engine().clock().SecondsAt(15 * ServicesApp::kFrame);
      // The answer time is rounded to whole seconds before the 600 seconds of the shipped source
      // are added. Serving a status has not changed that setting.
      EXPECT_EQ(info.throttledEndTime, LocalDateTime::FromSeconds(std::llround(answered) + 600));
    }
    EXPECT_FALSE(app.remote().Activate());
    EXPECT_EQ(app.remote().GetString("DelayInter"), "");
  }
}

// The answer never comes inside the call itself, so a caller can finish its own setup first. It
// comes one frame later, on the main thread, unlike the continuation of a fetch.
TEST_F(RemoteFixture, TheDependencyCheckAnswersOnTheMainThreadAtTheEndOfTheFrame) {
  const std::thread::id main = std::this_thread::get_id();
  std::vector<DependencyStatus> seen;
  auto check = [&] {
    app.remote().CheckDependencies([&](DependencyStatus s) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      seen.push_back(s);
    });
  };
  check();
  EXPECT_TRUE(seen.empty());
  app.Frames(1);
  ASSERT_EQ(seen, std::vector<DependencyStatus>{DependencyStatus::Available});
  // The check follows the served status at the time: the same call now reports a missing
  // dependency.
  app.remote().Serve({}, ServedStatus::Unavailable);
  check();
  app.Frames(1);
  EXPECT_EQ(seen.back(), DependencyStatus::UnavailableMissing);
  EXPECT_STREQ(DependencyStatusName(seen.back()), "UnavailableMissing");
}

// The served value changes from 45 to 60 between fetches, so the value read shows whether a fetch
// really took place.
TEST_F(RemoteFixture, FetchedValuesYoungerThanTheCacheExpiryAreNotFetchedAgain) {
  LocalRemoteConfig& remote = app.remote();
  remote.Fetch(0);
  app.Seconds(0.3);
  ASSERT_TRUE(remote.Activate());
  remote.Serve({{"DelayInter", "60"}}, ServedStatus::Success);

  // The stored values are less than a second old, well below 3600, so the new ones are not picked
  // up. The status stays Success and there is nothing to activate.
  remote.Fetch(3600);
  app.Seconds(0.3);
  EXPECT_EQ(remote.info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_FALSE(remote.Activate());
  EXPECT_EQ(remote.GetString("DelayInter"), "45");

  remote.Fetch(0);
  app.Seconds(0.3);
  EXPECT_TRUE(remote.Activate());
  EXPECT_EQ(remote.GetString("DelayInter"), "60");
}

// Three things have to outlast a launch: values fetched but not activated, values activated, and
// the source set through Serve. Each relaunch comes right after one of the steps, so a loss can be
// traced to that step.
TEST_F(RemoteFixture, ActivatedValuesAndWhatTheDriverServesLastAcrossLaunches) {
  app.remote().Serve({{"DelayInter", "20"}}, ServedStatus::Success);
  app.remote().Fetch(0);
  app.Seconds(0.3);
  app.Relaunch();
  // Fetched in the last launch, never activated: still waiting.
  EXPECT_EQ(app.remote().GetString("DelayInter"), "");
  EXPECT_TRUE(app.remote().Activate());
  app.Relaunch();
  EXPECT_EQ(app.remote().GetString("DelayInter"), "20");
  // Serving replaces the whole set of values: config_test_string of the shipped source is gone,
  // while the latency below is kept.
  EXPECT_EQ(app.remote().source().values, (StringMap{{"DelayInter", "20"}}));
  EXPECT_EQ(app.remote().source().latencySeconds, 0.25);  // the shipped settings stay
  EXPECT_EQ(app.remote().info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteFixture, AFetchStillUnderWayAtShutdownIsDroppedWithoutRunningItsContinuation) {
  // Atomic because the continuation, if it did run, would run on the worker thread.
  std::atomic<bool> ran{false};
  app.remote().Fetch(0).ContinueWith([&](const AsyncTask&) { ran = true; });
  // Two frames are far less than the latency, so the fetch is still waiting when the relaunch
  // shuts the service down.
  app.Frames(2);
  app.Relaunch();
  // Twice the latency, so a fetch carried over into the new launch would have ended by now.
  app.Seconds(0.5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(app.remote().fetchesInFlight(), 0u);
}

// The file in the data folder goes before the shipped one, but only if all of it is valid. If not,
// the shipped values are served in full and one error names the file, line and reason.
TEST(RemoteSource, AMalformedFileIsRefusedWithItsLineAndTheShippedOneServes) {
  ServicesApp app;
  ShipSource(app, kShipped);
  // The limits are tried just outside the range, as 86401 against 86400 and 31536001 against
  // 31536000. The value 1e300 is far too large for any integer type, so it has to be refused while
  // it is still a floating-point number.
  const testing::RefusedFile cases[] = {
      {"{\n  \"status\": \"success\",\n  \"values\": {\"a\": \"1\",}\n}\n", 3, "syntax error"},
      {"{\n  \"status\": \"success\",\n  \"values\": {\n    \"DelayInter\": 45\n  }\n}\n", 4,
       "the value of 'DelayInter' must be a string"},
      {"{\n  \"status\": \"sometimes\"\n}\n", 2, "'status' must be one of"},
      {"{\"latency\": 1}", 1, "unknown key 'latency'"},
      {"{\n\"latency_seconds\": -1}", 2, "'latency_seconds' must be a number from 0 to 86400, got -1"},
      {"{\"latency_seconds\": 86401}", 1, "'latency_seconds' must be a number from 0 to 86400"},
      {"{\"throttle_seconds\": 1e300}", 1,
       "'throttle_seconds' must be a number from 0 to 31536000, got 1e+300"},
      {"{\"throttle_seconds\": 31536001}", 1, "'throttle_seconds' must be a number from 0 to 31536000"},
  };
  for (const testing::RefusedFile& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case overwrites the same file, and the relaunch below is what reads it.
    testing::WriteAll(app.data / LocalRemoteConfig::kSourceFile, c.text);
    const std::int64_t mark = Log::Next();
    app.Relaunch();
    EXPECT_TRUE(testing::OneErrorAt(mark, app.data / LocalRemoteConfig::kSourceFile, c.line, c.reason));
    EXPECT_EQ(app.remote().source().values,
              (StringMap{{"DelayInter", "45"}, {"config_test_string", "remote string"}}));
  }
}

// The longest throttle accepted, answered at the clock's latest time, leaves a cache the
// next launch reads.
TEST(RemoteSourceLimitsTest, TheLongestThrottleFromTheLatestClockReadsBack) {
  Log::SetEcho(false);
  ServicesApp app(DeviceClock::kLatest);
  const std::string source = app.data / LocalRemoteConfig::kSourceFile;
  // 31536000 seconds are 365 days of 86400 seconds. With no latency the fetch is answered within
  // the two frames below.
  testing::WriteAll(source, R"({"status": "throttled", "throttle_seconds": 31536000, "latency_seconds": 0})");
  app.Relaunch();
  app.remote().Fetch(0);
  app.Frames(2);
  // A copy, because the relaunch below replaces the service it came from.
  const FetchInfo info = app.remote().info();
  EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
  const std::int64_t mark = Log::Next();
  app.Relaunch();
  EXPECT_TRUE(testing::ErrorsSince(mark).empty()) << ::testing::PrintToString(testing::ErrorsSince(mark));
  // The end of the throttle lies beyond the latest time the clock can show, so reading the cache
  // must not hold it to the clock's own limit.
  EXPECT_EQ(app.remote().info().throttledEndTime, info.throttledEndTime);
  EXPECT_EQ(info.throttledEndTime.year, 9900);
}

}  // namespace
}  // namespace zv
