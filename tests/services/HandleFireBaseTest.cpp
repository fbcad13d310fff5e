// The start of the analytics and remote-configuration services, the fetch completion's log
// lines, "DelayInter" reaching the stored pacing delay, and the analytics wrappers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/OrderedJson.h"
#include "platform/services/EventLog.h"
#include "scenes/MainGameScene.h"
#include "services/EngageFixture.h"
#include "storage/GameData.h"

namespace zv::testing {
namespace {

using ::testing::ElementsAre;

// Stages what the local remote source will serve, launches the app at one fixed clock time, runs
// engine time until the service check and the fetch have ended, and then reads log lines, service
// state and stored values. Served values and the stored pacing delay live in the data folder,
// which outlasts a launch, so tests prepare them in one launch and observe them in the next. Log
// lines are counted from the mark the latest launch took, so lines of the preparing launch do not
// enter the counts. The event tests skip the staging and compare the recorded entries, in memory
// or in the files on disk.
const LocalDateTime kMorning{2025, 3, 10, 9, 0, 0};

class HandleFireBaseTest : public EngageFixture {
 protected:
  // Has to be set before a launch, because the boot scene reads these flags while it is being
  // built.
  HandleFireBaseTest() { boot.notifications = false; }

  // What the remote source serves from now on (lasts across launches on this data folder).
  void Serve(const StringMap& values, ServedStatus status) {
    // The source is reached through a running engine's services, so the first call launches the
    // app just for that. That launch has already booted, so a test launches again for the start-up
    // fetch to meet the new values. Later calls reuse the engine still running from the previous
    // case.
    if (!engine) Launch(kMorning);
    ASSERT_TRUE(services().localRemoteConfig().Serve(values, status));
  }
  // Relaunches, lets the services start and the fetch end, then opens the game scene.
  void BootAndPlay() {
    Launch(kMorning);
    // Long enough for the check to answer and the half-second fetch to end, so a fetched
    // DelayInter is already active when the game scene opens.
    Seconds(1.5);
    engine->LoadScene(kMainGameScene);
    Frames(1);
  }
  // True when `expected` occurs in `lines` in this order (other lines may come between).
  static bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    // The search resumes one past each hit, so a line expected twice must occur twice. For
    // example, {a, b} is found in {a, x, b} but not in {b, a}.
    auto at = lines.begin();
    for (const std::string& e : expected) {
      at = std::find(at, lines.end(), e);
      if (at == lines.end()) return false;
      ++at;
    }
    return true;
  }
  std::size_t Count(const std::string& text) const {
    // The copy is kept in a local because LogSinceLaunch returns a new vector per call, and both
    // iterators must come from the same one. Whole lines are matched, including the "E: " prefix
    // of errors.
    const auto lines = LogSinceLaunch();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
  }
};

TEST_F(HandleFireBaseTest, MissingDependenciesLogTwoLinesAndFetchNothing) {
  Serve({{"DelayInter", "45"}}, ServedStatus::Unavailable);
  // The call above has launched the app by now. The value 7 differs from the served 45, so a
  // served value that slipped through would show.
  GameData::SetTimeInterAds(7);
  BootAndPlay();

  EXPECT_TRUE(InOrder(LogSinceLaunch(),
                      {"FIREBASE STATUS: UnavailableMissing",
                       "E: Could not resolve Analytics all Firebase dependencies: UnavailableMissing"}));
  // InOrder tolerates repeated lines, so the exact count is what rules out a second report.
  EXPECT_EQ(Count("E: Could not resolve Analytics all Firebase dependencies: UnavailableMissing"), 1u);
  EXPECT_EQ(Count("Remote config ready!"), 0u);
  EXPECT_EQ(Count("Fetching data..."), 0u);
  EXPECT_EQ(services().localRemoteConfig().fetchesInFlight(), 0u);
  EXPECT_EQ(services().localRemoteConfig().info().lastFetchFailureReason, FetchFailureReason::Invalid)
      << "no fetch was ever made";
  EXPECT_EQ(services().remoteConfig().GetString("DelayInter"), "");
  EXPECT_EQ(services().remoteConfig().GetString("config_test_string"), "") << "no defaults registered";
  EXPECT_EQ(HandleFireBase::Instance->dependencyStatus, DependencyStatus::UnavailableMissing);
  EXPECT_EQ(GameData::TimeInterAds(), 7) << "the pacing delay is left as it was";
  EXPECT_FALSE(services().localAnalytics().userProperty(AnalyticsService::kUserPropertySignUpMethod));
}

TEST_F(HandleFireBaseTest, AvailableServicesStartFetchAndActivate) {
  Serve({{"DelayInter", "45"}}, ServedStatus::Success);
  // BootAndPlay would run time straight away, and the status has to be read before the check
  // answers.
  Launch(kMorning);
  EXPECT_EQ(HandleFireBase::Instance->dependencyStatus, DependencyStatus::UnavailableOther)
      << "value 7 until the check answers";
  Seconds(1.5);

  const FetchInfo info = services().remoteConfig().info();
  EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
  // The expected last line is built from the service's own fetch time, so the log and the service
  // must agree on it. The literal check of that time below keeps the two from being wrong
  // together.
  EXPECT_TRUE(InOrder(LogSinceLaunch(),
                      {"FIREBASE STATUS: Available", "Remote config ready!", "Fetching data...",
                       "Fetch completed successfully!",
                       "Remote data loaded and ready (last fetch time " + info.fetchTime.ToIso() + ")."}))
      << ::testing::PrintToString(LogSinceLaunch());
  EXPECT_EQ(info.fetchTime.ToIso(), "2025-03-10T09:00:01") << "the fetch took the source's 0.5 s";
  EXPECT_EQ(Count("Fetching data..."), 1u);
  EXPECT_EQ(HandleFireBase::Instance->dependencyStatus, DependencyStatus::Available);

  RemoteConfigService& remote = services().remoteConfig();
  EXPECT_EQ(remote.GetString("DelayInter"), "45") << "fetched values are activated";
  // The config_test keys are not among the served values, so these texts can come only from the
  // defaults registered at start. Numbers and booleans are read back as text.
  EXPECT_EQ(remote.GetString("config_test_string"), "default local string");
  EXPECT_EQ(remote.GetString("config_test_int"), "1");
  EXPECT_EQ(remote.GetString("config_test_float"), "1.0");
  EXPECT_EQ(remote.GetString("config_test_bool"), "false");
  EXPECT_TRUE(services().localAnalytics().collectionEnabled());
  EXPECT_EQ(services().localAnalytics().userProperty(AnalyticsService::kUserPropertySignUpMethod), "Google");
}

// The completion writes the task's line, then the line of the service's last fetch status.
TEST_F(HandleFireBaseTest, FetchCompletionLinesFollowTheTaskAndTheFetchStatus) {
  struct Case {
    ServedStatus served;
    std::string taskLine;
    std::string statusLine;  // "" for a throttle line, which carries the throttle end time
  };
  // The task's result and the service's fetch status are separate. A throttled or pending fetch
  // still ends its task as completed, and only the second line tells that no new values came.
  const Case cases[] = {
      {ServedStatus::Throttled, "Fetch completed successfully!", ""},
      {ServedStatus::Error, "Fetch encountered an error.", "Fetch failed for unknown reason"},
      {ServedStatus::Pending, "Fetch completed successfully!", "Latest Fetch call still pending."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ServedStatusName(c.served));
    Serve({{"DelayInter", "45"}}, c.served);
    Launch(kMorning);
    Seconds(1.5);
    const FetchInfo info = services().remoteConfig().info();
    // The throttle line depends on when the answer came, so it is built from the service's info.
    // The check that follows pins it to a literal: an answer at 09:00:01 plus one hour gives
    // 10:00:01.
    const std::string statusLine =
        c.statusLine.empty() ? "Fetch throttled until " + info.throttledEndTime.ToIso() : c.statusLine;
    if (c.served == ServedStatus::Throttled) {
      EXPECT_EQ(statusLine, "Fetch throttled until 2025-03-10T10:00:01") << "an hour after the answer";
    }

    const auto lines = LogSinceLaunch();
    const auto task = std::find(lines.begin(), lines.end(), c.taskLine);
    ASSERT_NE(task, lines.end()) << ::testing::PrintToString(lines);
    // A task line at the very end of the log would make the dereference below read past the
    // vector, so the test stops here first.
    ASSERT_NE(task + 1, lines.end());
    EXPECT_EQ(*(task + 1), statusLine) << "both lines, one after the other";
    EXPECT_EQ(services().remoteConfig().GetString("DelayInter"), "") << "nothing is activated";
  }
}

TEST_F(HandleFireBaseTest, DelayInterIsStoredOnlyWhenItIsAWholeNumber) {
  const std::pair<std::string, int> cases[] = {{"45", 45}, {"4.5", 7}, {"", 7}};
  for (const auto& [served, stored] : cases) {
    SCOPED_TRACE("DelayInter \"" + served + "\"");
    Serve({{"DelayInter", served}}, ServedStatus::Success);
    // Stored again for every case, since the delay carries over between launches. Without it the
    // 45 stored by the first case would still be there in the second.
    GameData::SetTimeInterAds(7);
    BootAndPlay();
    // The service keeps the served text as it is, so "4.5" is readable here. It is the step into
    // the stored delay that turns it down and leaves 7.
    EXPECT_EQ(services().remoteConfig().GetString("DelayInter"), served);
    EXPECT_EQ(GameData::TimeInterAds(), stored);
  }
}

TEST_F(HandleFireBaseTest, ACopyInALaterSceneRemovesItselfAndStartsNothing) {
  Launch(kMorning);
  const Ref<HandleFireBase> first = HandleFireBase::Instance;
  // Gives the first copy a frame to start before the scene holding the second one loads.
  Frames(1);
  engine->RegisterScene("Second",
                        [](Engine& e) { e.CreateObject("HandleFireBase").AddComponent<HandleFireBase>(); });
  engine->LoadScene("Second");
  Seconds(1.5);

  EXPECT_TRUE(first) << "the first copy survives the scene load";
  EXPECT_EQ(HandleFireBase::Instance, first);
  int copies = 0;
  // Adds 1 for each object that has the component. Checking Instance alone would miss a second
  // copy that stayed in the scene without taking over.
  engine->ForEachObject([&](SceneObject& o) { copies += o.GetComponent<HandleFireBase>() != nullptr; });
  EXPECT_EQ(copies, 1);
  // The log mark was set by the launch and not by the scene load, so a count of one covers both
  // scenes: the second copy neither ran the check nor fetched.
  EXPECT_EQ(Count("FIREBASE STATUS: Available"), 1u);
  EXPECT_EQ(Count("Fetching data..."), 1u);
}

TEST_F(HandleFireBaseTest, WrappersSendTheirEventsAndTheStubsSendNothing) {
  Launch(kMorning);
  Frames(1);
  HandleFireBase& fb = *HandleFireBase::Instance;
  EventLog& log = services().eventLog();
  // The number the next event will get. If it has not moved, nothing was recorded, and events sent
  // during start-up are kept out of the comparison.
  const std::int64_t before = log.next();

  fb.LogEventParameter("ignored", AnalyticsParameter("level", 3));
  fb.LogCurrentScreen("MainGame", "GameController");
  EXPECT_EQ(log.next(), before) << "LogEventParameter and LogCurrentScreen send nothing";

  fb.LogEventWithString("REWARD_VIDEO");
  fb.LogEventWithString(std::string(HandleFireBase::REWARD_ADS) + "item");
  fb.LogEventWithFloat("score", "value", 2.5f);
  fb.LogLevelStart(3);
  // The end of a level goes out under the name "level_up", as the last expected entry shows.
  fb.LogLevelEnd(4);
  std::vector<std::string> sent;
  for (const EventRecord& r : log.Since(before)) sent.push_back(r.entry.dump());
  // Entries are compared as complete JSON text, so key order and number form count too. The
  // numbers run on from `before` without a gap, which shows that no other event came in between.
  EXPECT_THAT(
      sent,
      ElementsAre(R"({"n":)" + std::to_string(before) + R"(,"name":"REWARD_VIDEO","params":[]})",
                  R"({"n":)" + std::to_string(before + 1) + R"(,"name":"ads_reward_show_item","params":[]})",
                  R"({"n":)" + std::to_string(before + 2) +
                      R"(,"name":"score","params":[{"name":"value","value":2.5}]})",
                  R"({"n":)" + std::to_string(before + 3) +
                      R"(,"name":"level_start","params":[{"name":"level","value":3}]})",
                  R"({"n":)" + std::to_string(before + 4) +
                      R"(,"name":"level_up","params":[{"name":"level","value":4}]})"));
}

// Every line of both event files is one JSON object holding the name and the parameters in
// the order they were given.
TEST_F(HandleFireBaseTest, EventFilesHoldOneJsonEntryPerLineInOrder) {
  Launch(kMorning);
  Frames(1);
  HandleFireBase::Instance->LogEventWithString("ads_inter_show_version_100");
  services().analytics().LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                    {"ad_source", "local"},
                                                    {"ad_unit_name", "inter"},
                                                    {"ad_format", "INTER"},
                                                    {"value", 0.0125},
                                                    {"currency", "USD"}});
  // The keys are deliberately out of alphabetical order, as are country and ad_unit below. A
  // container that sorts its keys anywhere on the way to the file would fail the test.
  services().attribution().SendEvent("af_inters", {{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}});
  AdRevenueRecord revenue;
  revenue.monetizationNetwork = "local";
  revenue.revenue = 0.02;
  revenue.currency = "USD";
  revenue.additionalParameters = {{"country", "VN"}, {"ad_unit", "inter"}};
  services().attribution().LogAdRevenue(revenue);
  engine.reset();  // closes the files

  auto linesOf = [&](const char* file) {
    std::vector<zv::OrderedJson> entries;
    std::ifstream in(data / file);
    for (std::string line; std::getline(in, line);) {
      // Checked before parsing so that a bad line is reported with its file and text. The parse
      // that follows would throw on it.
      EXPECT_TRUE(zv::OrderedJson::accept(line)) << file << ": " << line;
      entries.push_back(zv::OrderedJson::parse(line));
    }
    return entries;
  };
  const auto analytics = linesOf(EventLog::kAnalyticsFile);
  // The file holds everything sent on this data folder, so a size of two also shows that booting
  // the app added no event of its own.
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["name"], "ads_inter_show_version_100");
  EXPECT_TRUE(analytics[0]["params"].empty());
  EXPECT_EQ(analytics[1]["name"], "ad_impression");
  std::vector<std::string> names;
  for (const auto& p : analytics[1]["params"]) names.push_back(p["name"]);
  EXPECT_THAT(names,
              ElementsAre("ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"));
  // The fifth parameter is compared as a number, so it must not have been written as text.
  EXPECT_EQ(analytics[1]["params"][4]["value"], 0.0125);

  const auto attribution = linesOf(EventLog::kAttributionFile);
  ASSERT_EQ(attribution.size(), 2u);
  EXPECT_EQ(attribution[0]["name"], "af_inters");
  EXPECT_EQ(attribution[0]["values"].dump(), R"({"zeta":"1","alpha":"2","mid":"3"})");
  EXPECT_EQ(attribution[1]["revenue"]["values"].dump(), R"({"country":"VN","ad_unit":"inter"})");
  EXPECT_EQ(attribution[1]["revenue"]["revenue"], 0.02);
}

// The completion runs on the fetch worker while the game scene plays; the thread sanitizer
// build checks the log and the service across the two threads.
TEST_F(HandleFireBaseTest, AFetchCompletesWhileTheGameRunsFrames) {
  Serve({{"DelayInter", "12"}}, ServedStatus::Success);
  Launch(kMorning);
  // Loaded without waiting, so that the fetch begun at start is still under way while the game
  // scene runs.
  engine->LoadScene(kMainGameScene);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame == 40) HandleFireBase::Instance->FetchFireBase();  // a second fetch in flight mid-play
    Frames(1);
    // Reads the service after every frame, so reads and the worker's completion can overlap. The
    // first and last readings then show the value arriving during play.
    seen.push_back(services().remoteConfig().GetString("DelayInter"));
    (void)services().remoteConfig().info();
  }
  EXPECT_EQ(seen.front(), "");
  EXPECT_EQ(seen.back(), "12");
  // One completion belongs to the fetch at start and one to the call in frame 40.
  EXPECT_EQ(Count("Fetch completed successfully!"), 2u);
  EXPECT_EQ(services().localRemoteConfig().fetchesInFlight(), 0u);
}

}  // namespace
}  // namespace zv::testing
