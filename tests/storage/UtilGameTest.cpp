// UtilGame's composed keys over the engine's secure store, and its clock, network and
// colour utilities.
#include "storage/UtilGame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Text.h"
#include "platform/services/SecureStore.h"
#include "support/LogLines.h"

namespace zv {
namespace {
using ::testing::ElementsAre;
using ::testing::SizeIs;

using testing::LinesSince;

// The identifier ends every composed key, so the engine built from this config decides which
// stored entries UtilGame can see. The other settings keep their defaults.
EngineConfig WithIdentifier(std::string identifier) {
  EngineConfig config;
  config.app.identifier = std::move(identifier);
  return config;
}

class UtilGameStorageTest : public ::testing::Test {
 protected:
  // Looks an entry up by its full composed key, without going through UtilGame's getters, so a
  // test can check the key's exact spelling and the type held there. Null when there is no such
  // entry.
  const PrefValue* Stored(const std::string& composed) { return SecureStore::Of(engine_).Find(composed); }
  // UtilGame's static calls take no engine, yet their keys end in this one's identifier, so it has
  // to be alive for the whole test even where a test never names it.
  Engine engine_{WithIdentifier("com.test.app")};
};

TEST_F(UtilGameStorageTest, KeysAreComposedExactlyWithoutEscaping) {
  EXPECT_EQ(UtilGame::DataKey("Music", "none"), "Music_none_com.test.app");
  EXPECT_EQ(UtilGame::PlainKey("Music"), "Music_none_com.test.app");
  EXPECT_EQ(UtilGame::DataKey("K", ""), "K__com.test.app");
  // Underscores inside the parts are kept as they are, so the key does not show where the name
  // ends: "a" with child "b_c_d" would compose to the same text.
  EXPECT_EQ(UtilGame::DataKey("a_b", "c_d"), "a_b_c_d_com.test.app");
  EXPECT_EQ(UtilGame::KEY_NEWVERSION, "KEY_NEWVERSION");
  // The constant's text differs from its name, and it is the text that goes into the stored key.
  EXPECT_EQ(UtilGame::KEY_REMOVEADS, "KEY_REMOVEADS_AAA");
}

TEST_F(UtilGameStorageTest, AFreshInstallReadsTheDefaultAndWritesNothing) {
  EXPECT_EQ(UtilGame::GetDataInt("Rank", 900, "none"), 900);
  // Asked after the read above, on the same key and child: being handed the default 900 must not
  // have created an entry.
  EXPECT_FALSE(UtilGame::isHashkeyData("Rank", "none"));
  EXPECT_FALSE(UtilGame::GetBool(UtilGame::KEY_REMOVEADS, false));
  EXPECT_FALSE(UtilGame::GetDataBool(UtilGame::KEY_NEWVERSION, false, "none"));
  EXPECT_EQ(UtilGame::GetDataString("s", "none", "dflt"), "dflt");
}

TEST_F(UtilGameStorageTest, BothFamiliesMeetOnTheChildNone) {
  // The plain setter writes under K_none_com.test.app, the very entry the Data family addresses
  // with child "none". The 6 written next therefore replaces this 5, whichever family reads it.
  UtilGame::SetInt("K", 5);
  EXPECT_EQ(UtilGame::GetDataInt("K", 0, "none"), 5);
  UtilGame::SetDataInt("K", 6, "none");
  EXPECT_EQ(UtilGame::GetInt("K", 0), 6);
  UtilGame::SetDataString("S", "x", "none");
  EXPECT_EQ(UtilGame::GetString("S", ""), "x");
  UtilGame::SetBool("B", true);
  EXPECT_TRUE(UtilGame::GetDataBool("B", false, "none"));
  EXPECT_TRUE(UtilGame::isHashkey("B"));
  EXPECT_EQ(UtilGame::GetDataInt("K", 0, "other"), 0) << "another child is another entry";
}

TEST_F(UtilGameStorageTest, AnEmptyChildGivesTwoUnderscores) {
  UtilGame::SetDataInt("K", 3, "");
  // An ASSERT, because the next line dereferences the pointer and must not run on null.
  ASSERT_NE(Stored("K__com.test.app"), nullptr);
  // std::get throws when the variant holds another type, so this checks that the entry is a 32-bit
  // integer as well as that it is 3.
  EXPECT_EQ(std::get<std::int32_t>(*Stored("K__com.test.app")), 3);
  EXPECT_EQ(UtilGame::GetDataInt("K", 0, ""), 3);
}

TEST_F(UtilGameStorageTest, TheStringGetterTakesTheChildBeforeTheDefault) {
  UtilGame::SetDataString("Name", "Ann", "p1");
  EXPECT_EQ(UtilGame::GetDataString("Name", "p1", "dflt"), "Ann");
  // Child and default are both strings, so swapped arguments still compile. Here the lookup goes
  // to Name_dflt_com.test.app, finds nothing and returns "p1" as the default.
  EXPECT_EQ(UtilGame::GetDataString("Name", "dflt", "p1"), "p1")
      << "swapped: a missing entry under child dflt";
}

TEST_F(UtilGameStorageTest, DeleteThenReadGivesTheDefault) {
  UtilGame::SetDataInt("K", 4, "c");
  UtilGame::DeleteKeyData("K", "c");
  // The default -1 differs from the deleted 4, so a value left behind would show.
  EXPECT_EQ(UtilGame::GetDataInt("K", -1, "c"), -1);
  EXPECT_FALSE(UtilGame::isHashkeyData("K", "c"));
  UtilGame::SetInt("P", 1);
  UtilGame::DeleteKey("P");
  EXPECT_FALSE(UtilGame::isHashkey("P"));
}

TEST_F(UtilGameStorageTest, EachValueKeepsItsTypeAndDoublesReadBack) {
  UtilGame::SetDataFloat("F", 0.25f, "none");
  UtilGame::SetFloat("F2", 1.5f);
  UtilGame::SetDouble("D", 2.125);
  // 1e300 is far beyond the range of a float (about 3.4e38), so it only reads back intact if no
  // step narrows it. This setter takes no child; the reads below find the entry under "none".
  UtilGame::SetDataDouble("DD", 1e300);
  EXPECT_EQ(UtilGame::GetDataFloat("F", 0, "none"), 0.25f);
  EXPECT_EQ(UtilGame::GetFloat("F2", 0), 1.5f);
  EXPECT_EQ(TypeOf(*Stored("F_none_com.test.app")), PrefType::Float);
  EXPECT_EQ(UtilGame::GetDoubleU("D", 0), 2.125);
  EXPECT_EQ(UtilGame::GetDataDouble("DD", 0.5f, "none"), 1e300);
  EXPECT_EQ(UtilGame::GetDoubleU("DD", 0), 1e300);
  // The default is passed as a float and widened, and 0.1f widened is not the double 0.1, hence
  // the cast in the expected value.
  EXPECT_EQ(UtilGame::GetDataDouble("missing", 0.1f, "none"), static_cast<double>(0.1f));
  UtilGame::SetDataBool("Bo", true, "c");
  EXPECT_TRUE(UtilGame::GetDataBool("Bo", false, "c"));
  EXPECT_EQ(TypeOf(*Stored("Bo_c_com.test.app")), PrefType::Bool);
}

TEST(UtilGameIdentifierTest, AnotherApplicationIdentifierSeesNoEarlierValue) {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-util-XXXXXX").string();
  const std::string dir = ::mkdtemp(pattern.data());
  EngineConfig a = WithIdentifier("com.first");
  a.app.dataDir = dir;
  {
    // The scope destroys this engine before the next one opens the same folder, so the 5 read
    // later has to come from what was saved there.
    Engine engine(a);
    UtilGame::SetDataInt("Rank", 5, "none");
  }
  {
    Engine engine(a);  // every setter saved: a new engine (a relaunch) reads it back
    EXPECT_EQ(UtilGame::GetDataInt("Rank", 900, "none"), 5);
  }
  // The copy keeps the data folder, leaving the identifier as the only difference: the stored 5 is
  // still there, but under a key this engine does not compose.
  EngineConfig b = a;
  b.app.identifier = "com.second";
  {
    Engine engine(b);
    EXPECT_EQ(UtilGame::GetDataInt("Rank", 900, "none"), 900);
  }
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- network

TEST(UtilGameNetworkTest, ReachabilityFollowsTheEngineAndHasInternetLogsItsFailure) {
  Engine engine;
  EXPECT_TRUE(UtilGame::IsConnectionNetwork());
  EXPECT_TRUE(UtilGame().HasInternet());
  engine.application().SetInternetReachable(false);
  EXPECT_FALSE(UtilGame::IsConnectionNetwork());
  // Marked after the IsConnectionNetwork call, so the single expected line belongs to HasInternet
  // alone.
  const std::int64_t mark = Log::Next();
  EXPECT_FALSE(UtilGame().HasInternet());
  EXPECT_THAT(LinesSince(mark), ElementsAre("Error. Check internet connection!"));
}

// ---------------------------------------------------------------- clock

class UtilGameClockTest : public ::testing::Test {
 protected:
  // The text must parse, since the result is dereferenced unchecked. The time is set against the
  // engine's current unscaled time, and these tests step no frames afterwards.
  void SetClock(const char* iso) { engine_.clock().Set(*LocalDateTime::Parse(iso), engine_.unscaledTime()); }
  Engine engine_;
};

TEST_F(UtilGameClockTest, SecondsLeftAddsTwoForATimeAheadAndIsZeroOtherwise) {
  SetClock("2024-05-10T10:20:30");
  // `logged` is the plain difference in seconds from 10:20:30, negative for a time already past;
  // `result` is that difference plus 2 when it is positive, otherwise 0. For 23:59:59 that is
  // 86399 - 37230 = 49169, returned as 49171.
  struct Case {
    int h, m, s, logged, result;
  };
  const Case cases[] = {
      {10, 21, 30, 60, 62},   // one minute ahead
      {10, 20, 31, 1, 3},     // one second ahead
      {10, 20, 30, 0, 0},     // now
      {9, 59, 59, -1231, 0},  // earlier today: no rollover to tomorrow
      {23, 59, 59, 49169, 49171},
  };
  for (const Case& c : cases) {
    const std::int64_t mark = Log::Next();
    EXPECT_EQ(UtilGame::getSecondsLeft(c.h, c.m, c.s), c.result) << c.h << ":" << c.m << ":" << c.s;
    // The line is expected on every call, including those that return 0.
    EXPECT_THAT(LinesSince(mark), ElementsAre("DAY 02: " + std::to_string(c.logged)));
  }
}

TEST_F(UtilGameClockTest, CheckedTimerComparesDayThenMonthThenYear) {
  SetClock("2024-05-10T10:20:30");
  // The first field in which today's number is greater than the date's decides, and the second log
  // line shows today's value of that field: for 2024-04-10 the days tie at 10, then month 5 beats
  // 4 and "DATE: 5" is logged. The hour plays no part, so 01:00 earlier today has not passed. Text
  // that does not parse gives false after the first line.
  struct Case {
    const char* date;
    bool result;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"2024-05-09T23:00:00", true, {"DATE : parse: 2024-05-09T23:00:00", "DATE: 10"}},
      {"2024-05-10T01:00:00", false, {"DATE : parse: 2024-05-10T01:00:00"}},
      {"2024-04-10", true, {"DATE : parse: 2024-04-10", "DATE: 5"}},
      {"2023-05-10 08:00:00", true, {"DATE : parse: 2023-05-10 08:00:00", "DATE: 2024"}},
      // Field by field: the 5th of a later month still counts as passed on the 10th.
      {"2024-07-05T00:00:00", true, {"DATE : parse: 2024-07-05T00:00:00", "DATE: 10"}},
      {"2025-05-20T00:00:00", false, {"DATE : parse: 2025-05-20T00:00:00"}},
      {"not a date", false, {"DATE : parse: not a date"}},
      {"", false, {"DATE : parse: "}},
  };
  for (const Case& c : cases) {
    const std::int64_t mark = Log::Next();
    EXPECT_EQ(UtilGame::CheckedTimer(c.date), c.result) << c.date;
    EXPECT_EQ(LinesSince(mark), c.log) << c.date;
  }
}

TEST(UtilGameNewTimeNowTest, MovesOnByWholeMinutesAndRollsOverTheCalendar) {
  // Seconds are cleared in every row. A minute sum of 60 or more lands on the start of the next
  // hour: 50 + 15 = 65 gives 11:00, and so does 1e30. A negative amount borrows from the hour, 20
  // - 30 giving 09:50; NaN adds nothing; and a start in minute 0 stays at that minute.
  struct Case {
    const char* in;
    float minutes;
    const char* out;
  };
  const Case cases[] = {
      {"2024-05-10T10:20:45", 15, "2024-05-10T10:35:00"},
      {"2024-05-10T10:50:00", 15, "2024-05-10T11:00:00"},
      {"2024-05-10T10:00:30", 15, "2024-05-10T10:00:00"},
      {"2024-05-10T10:20:45", 15.9f, "2024-05-10T10:35:00"},  // truncated toward zero
      {"2024-05-10T23:50:10", 15, "2024-05-11T00:00:00"},     // past hour 23
      {"2024-05-31T23:50:00", 15, "2024-06-01T00:00:00"},     // past the month's end
      {"2024-02-29T23:59:00", 1, "2024-03-01T00:00:00"},
      {"2024-12-31T23:45:00", 30, "2025-01-01T00:00:00"},  // past the year's end
      {"2024-05-10T10:20:00", -30, "2024-05-10T09:50:00"},
      {"2024-05-10T10:20:00", std::numeric_limits<float>::quiet_NaN(), "2024-05-10T10:20:00"},
      {"2024-05-10T10:20:00", 1e30f, "2024-05-10T11:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UtilGame::NewTimeNow(*LocalDateTime::Parse(c.in), c.minutes).ToIso(), c.out)
        << c.in << " + " << c.minutes;
}

// ---------------------------------------------------------------- colours

TEST(UtilGameColorTest, HtmlColoursParseInEveryFormAndBadTextKeepsTheLabelsColour) {
  // An empty `color` means the text is refused. Short forms double each digit, so the 8 in "#fff8"
  // is alpha 0x88 = 136; without alpha digits the colour is opaque. Names match in any case but
  // only whole, and hex digits need the leading #.
  struct Case {
    const char* text;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"#F00", Color(1, 0, 0, 1)},
      {"#00ff00", Color(0, 1, 0, 1)},
      {"#0000FF80", Color(0, 0, 1, 128.f / 255)},
      {"#fff8", Color(1, 1, 1, 136.f / 255)},
      {"red", Color(1, 0, 0, 1)},
      {"White", Color(1, 1, 1, 1)},
      {"GREY", Color(128.f / 255, 128.f / 255, 128.f / 255, 1)},
      {"#12345", std::nullopt},
      {"#GG0000", std::nullopt},
      {"#", std::nullopt},
      {"", std::nullopt},
      {"redd", std::nullopt},
      {"00FF00", std::nullopt},
  };
  // Runs before this test creates its engine, so parsing alone must not depend on one.
  for (const Case& c : cases) EXPECT_EQ(UtilGame::ParseHtmlColor(c.text), c.color) << c.text;

  Engine engine;
  Text label;
  UtilGame::SetTextColor(label, "#336699");
  EXPECT_EQ(label.color, Color(0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1));
  // Taken after the valid colour was set, so the one line counted below comes from the refused
  // text.
  const std::int64_t mark = Log::Next();
  UtilGame::SetTextColor(label, "no colour");
  EXPECT_EQ(label.color, Color(0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1));
  EXPECT_THAT(Log::Since(mark), SizeIs(1));
}

}  // namespace
}  // namespace zv
