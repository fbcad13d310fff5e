// Reading the notification days: the shipped file, a data-folder file that replaces it, and
// malformed files refused with their path, line and what is wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/services/JsonDocument.h"
#include "platform/services/StoreTestSupport.h"
#include "services/NotificationData.h"

namespace zv::testing {
namespace {

using ::testing::HasSubstr;

// Exercises NotificationData through its two entry points. Load takes a shipped folder and a data
// folder, reports a bad file through the log and still returns days, while Parse takes a
// JsonDocument and throws ConfigError. The Load tests therefore compare the returned list and the
// errors logged since a mark, and the table of malformed texts catches the exception and compares
// its path, line and message. A mark has to be taken with Log::Next() before the call it is meant
// to observe.
TEST(NotificationDataTest, ShippedDaysFollowTheRulesTheScheduleNeeds) {
  Log::SetEcho(false);
  const std::int64_t mark = Log::Next();
  const NotificationData data = NotificationData::Load(ZELVORA_DATA_DIR, "");
  EXPECT_TRUE(ErrorsSince(mark).empty()) << ::testing::PrintToString(ErrorsSince(mark));
  // Fatal on failure, because back() below is undefined on an empty list.
  ASSERT_GE(data.list_NotificationDays.size(), 5u);
  EXPECT_EQ(data.list_NotificationDays.back().list_Times.size(), 1u)
      << "the repeated day has one time, so repeat k and time j never share an id";
}

TEST(NotificationDataTest, ADataFolderFileReplacesTheShippedDays) {
  Log::SetEcho(false);
  ScratchFolder config, data;
  // The scratch config folder plays the part of the shipped one. Its first day has timePush 30,
  // above the 23 that the malformed table gives as the limit for a later day, and two titles for
  // one text, so titles may outnumber texts.
  WriteAll(
      config / NotificationData::kFileName,
      R"({"list_NotificationDays": [{"id": 100, "list_Times": [{"timePush": 30, "list_Title": ["a", "b"],)"
      R"( "list_StrInfor": ["x"]}]}, {"id": 200, "list_Times": []}]})");
  NotificationData loaded = NotificationData::Load(config.path(), data.path());
  ASSERT_EQ(loaded.list_NotificationDays.size(), 2u);
  EXPECT_EQ(loaded.list_NotificationDays[0].list_Times[0].timePush, 30)
      << "day 0 counts hours from the launch";
  EXPECT_TRUE(loaded.list_NotificationDays[1].list_Times.empty()) << "a day without times is allowed";

  // The same Load call now finds a file in the data folder. The result must be one day, not three:
  // the override replaces the whole list and is not merged into it.
  WriteAll(
      data / NotificationData::kFileName,
      R"({"list_NotificationDays": [{"id": 7, "list_Times": [{"timePush": 1, "list_Title": ["t"], "list_StrInfor": ["m"]}]}]})");
  loaded = NotificationData::Load(config.path(), data.path());
  ASSERT_EQ(loaded.list_NotificationDays.size(), 1u);
  EXPECT_EQ(loaded.list_NotificationDays[0].id, 7);

  // A malformed override is refused with one line; the shipped days stay.
  WriteAll(data / NotificationData::kFileName, "{\"list_NotificationDays\": [\n  {\"id\": \"7\"}]}");
  // Taken after the override is written and just before Load, so the count of one error below
  // belongs to this load only.
  const std::int64_t mark = Log::Next();
  loaded = NotificationData::Load(config.path(), data.path());
  // Two days are the ones from the config folder. The single day of the previous override would
  // give 1, so this also shows that nothing of the earlier load is kept.
  EXPECT_EQ(loaded.list_NotificationDays.size(), 2u);
  const auto errors = ErrorsSince(mark);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              HasSubstr("Notification days refused: " + (data / NotificationData::kFileName) + ":2: "));
}

// `count` copies of `element`, comma-separated.
std::string Repeated(const std::string& element, int count) {
  std::string out;
  // The separator goes in front of every element but the first, so three copies of "a" give "a, a,
  // a" and a count of 0 gives an empty text. The parentheses are needed: without them the sum
  // would belong to the last branch of the conditional, and later rounds would add only the comma.
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + element;
  return out;
}

TEST(NotificationDataTest, MalformedFilesAreRefusedWithLineAndReason) {
  struct Case {
    // Counted from 1; each text decides it by where its \n stands.
    int line;
    const char* message;  // a part of the reason
  };
  // One good time, to build days around.
  const std::string time = R"({"timePush": 9, "list_Title": ["t"], "list_StrInfor": ["m"]})";
  // A valid first day. Cases that put it in front of a bad day expect index 1 in the reported key
  // path, which shows that the index is really counted.
  const std::string day0 = R"({"id": 100, "list_Times": [)" + time + "]}";
  // Limits are probed one step past the last allowed value: hour 24 against 23, 61 days against
  // 60, 7 times against 6 and 201 bytes against 200.
  const std::vector<std::pair<std::string, Case>> cases = {
      {"{\n\"list_NotificationDays\": [,]\n}", {2, "syntax error"}},
      {"[]", {1, "must be a JSON object"}},
      {"{}", {1, "missing key 'list_NotificationDays'"}},
      {"{\"list_NotificationDays\": []}", {1, "must hold at least one day"}},
      {"{\"list_NotificationDays\": [" + day0 + ",\n{\"id\": 200, \"list_Times\": [" + time +
           "], \"extra\": 1}]}",
       {2, "unknown key 'list_NotificationDays/1/extra'"}},
      {"{\"list_NotificationDays\": [\n{\"id\": 1.5, \"list_Times\": []}]}",
       {2, "'list_NotificationDays/0/id' must be a whole number from 0 to 1000000000, got 1.5"}},
      {"{\"list_NotificationDays\": [" + day0 +
           ",\n{\"id\": 200, \"list_Times\": [{\"timePush\": 24, "
           "\"list_Title\": [\"t\"], \"list_StrInfor\": [\"m\"]}]}]}",
       {2, "'list_NotificationDays/1/list_Times/0/timePush' must be a whole number from 0 to 23, got 24"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [\n{\"timePush\": 2, \"list_Title\": [], "
       "\"list_StrInfor\": []}]}]}",
       {2, "'list_NotificationDays/0/list_Times/0/list_StrInfor' must hold at least one text"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [{\"timePush\": 2,\n\"list_Title\": "
       "[\"a\"], "
       "\"list_StrInfor\": [\"x\", \"y\"]}]}]}",
       {2, "must hold at least as many titles as there are texts (2)"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [{\"timePush\": 2, \"list_Title\": "
       "[\"a\"],\n"
       "\"list_StrInfor\": [3]}]}]}",
       {2, "'list_NotificationDays/0/list_Times/0/list_StrInfor/0' must be a string"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [\n{\"list_Title\": [\"a\"], "
       "\"list_StrInfor\": [\"x\"]}]}]}",
       {2, "missing key 'timePush'"}},
      // Past the bounds that keep the written schedule readable.
      {"{\"list_NotificationDays\": [" + Repeated(day0, 61) + "]}",
       {1, "'list_NotificationDays' must hold at most 60 days, got 61"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [" + Repeated(time, 7) + "]}]}",
       {1, "'list_NotificationDays/0/list_Times' must hold at most 6 times, got 7"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [{\"timePush\": 2, \"list_Title\": "
       "[\"a\"], "
       "\"list_StrInfor\": [\"" +
           std::string(201, 'x') + "\"]}]}]}",
       {1, "'list_NotificationDays/0/list_Times/0/list_StrInfor/0' must be at most 200 bytes long, got 201"}},
      {"{\"list_NotificationDays\": [{\"id\": 100, \"list_Times\": [{\"timePush\": 2, \"list_Title\": [\"" +
           std::string(201, 't') + "\"], \"list_StrInfor\": [\"x\"]}]}]}",
       {1, "'list_NotificationDays/0/list_Times/0/list_Title/0' must be at most 200 bytes long"}},
  };
  for (const auto& [text, c] : cases) {
    SCOPED_TRACE(text);
    try {
      // Both parses are inside the try, since a syntax error and a broken rule must reach the
      // caller as the same exception type. The name given here is the one path() has to return.
      NotificationData::Parse(JsonDocument::Parse(text, "days.json"));
      // Reached only if nothing was thrown. It records a failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.path(), "days.json");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_THAT(e.message(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace zv::testing
