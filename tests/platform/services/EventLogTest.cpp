// Analytics and attribution entries as JSON lines: what the files hold, in what order, and
// what a later launch reads back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/OrderedJson.h"
#include "platform/services/ServicesTestSupport.h"

namespace zv {
namespace {

using Json = zv::OrderedJson;
using testing::ServicesApp;

// Reads a log file as one JSON value per line, in file order. Because a broken line makes the
// parse throw, a test that calls this also checks that the file holds nothing but whole JSON
// lines. An empty text gives an empty vector.
std::vector<Json> Lines(const std::string& path) {
  std::vector<Json> lines;
  std::istringstream in(testing::ReadAll(path));
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));  // throws if not JSON
  return lines;
}

// Returns the keys in the order the object iterates them, so comparing the result with a vector
// checks order as well as presence.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Writes six entries through a fresh launch: four analytics entries, numbered 0 to 3, then two
// attribution entries, numbered 4 and 5. The tests below rely on these counts and on this order: 6
// is the next free number, and 5 is the next free line of the analytics file. Adding or moving a
// call here changes the numbers they expect.
void LogSample(Services& services) {
  AnalyticsService& analytics = services.analytics();
  analytics.LogEvent("REWARD_VIDEO");
  analytics.LogEvent(AnalyticsService::kEventLevelStart, AnalyticsService::kParameterLevel, 3);
  analytics.LogEvent("ratio", "value", 2.5f);
  // Mixes text with one number on purpose, so the test can check that the number stays a number
  // among strings.
  analytics.LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                       {"ad_source", "X"},
                                       {"ad_unit_name", "unit"},
                                       {"ad_format", "BANNER"},
                                       {"value", 0.0012},
                                       {"currency", "USD"}});
  services.attribution().SendEvent("af_inters_logicgame",
                                   {{"af_level", "inter_logic"}, {"b", "2"}, {"a", "1"}});
  services.attribution().LogAdRevenue(
      {"X",
       MediationNetwork::ApplovinMax,
       0.0012,
       "USD",
       {{"ad_platform", "appLovin"}, {"value", "0.0012"}, {"currency", "USD"}}});
}

TEST(EventLog, EveryLineIsJsonWithNameAndParametersInOrder) {
  ServicesApp app;
  LogSample(app.services());

  const auto analytics = Lines(app.data / EventLog::kAnalyticsFile);
  ASSERT_EQ(analytics.size(), 4u);
  for (const Json& line : analytics) EXPECT_EQ(Keys(line), (std::vector<std::string>{"n", "name", "params"}));
  EXPECT_EQ(analytics[0]["name"], "REWARD_VIDEO");
  // An event without parameters still carries "params", as an empty array.
  EXPECT_EQ(analytics[0]["params"], Json::array());
  EXPECT_EQ(analytics[1]["params"], Json::parse(R"([{"name":"level","value":3}])"));
  // JSON numbers compare by value, so 3 and 3.0 would count as equal above. Only this check tells
  // that the level was written as an integer.
  EXPECT_TRUE(analytics[1]["params"][0]["value"].is_number_integer());
  // 2.5 has an exact binary form, so the float passed in and the double read back compare equal.
  EXPECT_EQ(analytics[2]["params"][0]["value"], 2.5);
  std::vector<std::string> names;
  for (const Json& p : analytics[3]["params"]) names.push_back(p["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                             "currency"}));
  EXPECT_TRUE(analytics[3]["params"][4]["value"].is_number_float());
  EXPECT_EQ(analytics[3]["params"][4]["value"], 0.0012);

  const auto attribution = Lines(app.data / EventLog::kAttributionFile);
  ASSERT_EQ(attribution.size(), 2u);
  EXPECT_EQ(attribution[0]["name"], "af_inters_logicgame");
  // The sample passes "b" before "a", so a log that sorted its keys would fail here.
  EXPECT_EQ(Keys(attribution[0]["values"]), (std::vector<std::string>{"af_level", "b", "a"}));
  const Json& revenue = attribution[1]["revenue"];
  EXPECT_EQ(Keys(revenue), (std::vector<std::string>{"monetization_network", "mediation_network", "revenue",
                                                     "currency", "values"}));
  // The mediation network is written as the number of its enum value, not as a name.
  EXPECT_EQ(revenue["mediation_network"], 3);
  EXPECT_EQ(Keys(revenue["values"]), (std::vector<std::string>{"ad_platform", "value", "currency"}));

  // One sequence over both files, which is what the driver's `since` walks.
  EXPECT_EQ(attribution[0]["n"], 4);
  EXPECT_EQ(attribution[1]["n"], 5);
  // The bound is inclusive: 3 gives entries 3, 4 and 5, which are the last analytics entry and
  // both attribution entries, merged by number.
  const auto since = app.services().eventLog().Since(3);
  ASSERT_EQ(since.size(), 3u);
  EXPECT_EQ(since[0].stream, EventStream::Analytics);
  EXPECT_EQ(since[1].stream, EventStream::Attribution);
  EXPECT_EQ(since[2].entry, attribution[1]);
}

// Numbering goes on from what both files hold. The highest number read back is 5, and it stands in
// the attribution file, so a count taken from the analytics file alone would give 4 and repeat a
// number.
TEST(EventLog, ALaterLaunchReadsTheEntriesBackAndNumbersOn) {
  ServicesApp app;
  LogSample(app.services());
  app.Relaunch();
  EventLog& log = app.services().eventLog();
  EXPECT_EQ(log.next(), 6);
  EXPECT_EQ(log.Since(0).size(), 6u);
  app.services().analytics().LogEvent("after");
  // The analytics file now runs 0, 1, 2, 3, 6. Gaps within one file are normal, since 4 and 5 are
  // in the other.
  EXPECT_EQ(Lines(app.data / EventLog::kAnalyticsFile).back()["n"], 6);
}

// The bad line added here ends with a line break, so it counts as a finished line that cannot be
// read, not as a torn tail. That moves the whole file aside, unlike the torn line in the next
// test.
TEST(EventLog, ACorruptLogIsMovedAsideWithItsLineAndTheOtherKept) {
  ServicesApp app;
  LogSample(app.services());
  app.Relaunch();  // closes the files
  { std::ofstream(app.data / EventLog::kAnalyticsFile, std::ios::app) << "{\"n\": 9, \"name\": \n"; }
  // Taken after the file is damaged and before the launch that reads it, so only that launch's
  // errors are counted.
  const std::int64_t mark = Log::Next();
  app.Relaunch();
  const auto errors = testing::ErrorsSince(mark);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(app.data / EventLog::kAnalyticsFile + ":5: "), std::string::npos) << errors[0];
  EXPECT_EQ(app.data.FilesWith(std::string(EventLog::kAnalyticsFile) + ".bad-").size(), 1u);
  // The attribution entries survive, and numbering goes on after them.
  EXPECT_EQ(app.services().eventLog().Since(0).size(), 2u);
  // Entries 4 and 5 are left from the attribution file, so the next number is still 6.
  EXPECT_EQ(app.services().eventLog().next(), 6);
}

// Covers a write cut short at the end of the log. A tail that does not parse is dropped with one
// error and its number is used again; a tail that parses counts as entry 6, so the next number is
// 7 and no error is logged.
TEST(EventLog, OnlyATornLastLineIsDroppedAndALastLineMissingOnlyItsEndIsKept) {
  struct Case {
    const char* name;
    const char* tail;  // appended after the six entries, with no line end
    std::int64_t next;
    std::size_t errors;
  };
  for (const Case c : {Case{"torn", "{\"n\": 6, \"name\": \"lev", 6, 1},
                       Case{"whole but its line end", "{\"n\": 6, \"name\": \"x\", \"params\": []}", 7, 0}}) {
    SCOPED_TRACE(c.name);
    ServicesApp app;
    LogSample(app.services());
    app.Relaunch();  // closes the files
    const std::string path = app.data / EventLog::kAnalyticsFile;
    // The temporary stream closes at the end of this statement, so the tail is on disk before the
    // relaunch.
    std::ofstream(path, std::ios::app) << c.tail;
    const std::int64_t mark = Log::Next();
    app.Relaunch();
    const auto errors = testing::ErrorsSince(mark);
    ASSERT_EQ(errors.size(), c.errors) << ::testing::PrintToString(errors);
    if (c.errors) {
      EXPECT_NE(errors[0].find(path + ":5: dropped its last line"), std::string::npos) << errors[0];
    }
    EXPECT_TRUE(app.data.FilesWith(".bad-").empty()) << "the log is not moved aside";
    EXPECT_EQ(app.services().eventLog().next(), c.next);
    app.services().analytics().LogEvent("after");
    const auto lines = Lines(path);  // every line parses
    // Of the numbers below c.next, two belong to the attribution file, and the event just logged
    // adds one line. Torn: 6 - 2 + 1 = 5 lines. Whole: 7 - 2 + 1 = 6 lines. The new entry must
    // also start on its own line, or the parse in Lines would throw.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.next - 2 + 1));
    EXPECT_EQ(lines.back()["n"], c.next);
  }
}

TEST(EventLog, ALaunchReadsOnlyTheEndOfALongLog) {
  ServicesApp app;
  app.Relaunch();
  const std::string path = app.data / EventLog::kAnalyticsFile;
  {
    // A line no launch could read, far before the entries that are kept: never looked at.
    std::ofstream out(path, std::ios::trunc);
    // The run of kMaxTailBytes spaces pushes the unreadable first line out of reach of a reader
    // that takes only that many bytes from the end.
    out << "not an entry\n" << std::string(EventLog::kMaxTailBytes, ' ') << "\n";
    for (int n = 0; n < 3000; ++n) out << "{\"n\": " << n << ", \"name\": \"e\", \"params\": []}\n";
  }
  const std::int64_t mark = Log::Next();
  app.Relaunch();
  EXPECT_TRUE(testing::ErrorsSince(mark).empty());
  EventLog& log = app.services().eventLog();
  EXPECT_EQ(log.next(), 3000);
  const auto kept = log.Since(0);
  // Two limits apply: the bytes read from the end and the number of entries kept. The newest
  // kMaxKept of the 3000 entries stay, so the oldest one kept has the number 3000 - kMaxKept.
  ASSERT_EQ(kept.size(), EventLog::kMaxKept);
  EXPECT_EQ(kept.front().n, 3000 - static_cast<std::int64_t>(EventLog::kMaxKept));
  EXPECT_TRUE(app.data.FilesWith(".bad-").empty());
}

TEST(EventLog, NothingIsCollectedWhileCollectionIsOff) {
  ServicesApp app;
  AnalyticsService& analytics = app.services().analytics();
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("dropped");
  analytics.SetCollectionEnabled(true);
  analytics.SetUserProperty(AnalyticsService::kUserPropertySignUpMethod, "Google");
  analytics.LogEvent("kept");
  const auto lines = Lines(app.data / EventLog::kAnalyticsFile);
  // One line also shows that setting a user property writes no entry to this file; the property is
  // read back from the service below.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "kept");
  EXPECT_EQ(app.services().localAnalytics().userProperty("sign_up_method"), "Google");
}

}  // namespace
}  // namespace zv
