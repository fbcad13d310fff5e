// The worst of each kind of bad input, for every file the game reads and for driver lines:
// malformed, truncated, huge (10 MB; a driver line just under its 1 MiB limit), wrong types,
// deep nesting, and a number no double holds (the fuzzers' first find). Each gives one clear
// error naming the file (and its line where there is one), loses nothing and crashes nothing.
#include <gtest/gtest.h>
#include <sodium.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/ads/AdConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OrderedJson.h"
#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/RankBoardConfig.h"
#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"
#include "platform/services/StoreTestSupport.h"
#include "services/NotificationData.h"
#include "support/AppFixture.h"
#include "support/DriverFixture.h"
#include "support/SignedEnvelope.h"

namespace zv::testing {
namespace {

// Feeds damaged input to the configuration loaders, the signed store and the driver, and checks
// that each refusal gives one short error and leaves good state alone. Each reader has a table of
// BadCase rows and a loop that hands over the bytes and compares the outcome with the good one. A
// refused configuration file leaves the shipped values, a refused store file is kept under another
// name while the store starts empty, and the driver answers the next request. Files report through
// the log, so a mark is taken before each read; the driver reports in its answer.
constexpr std::size_t kHuge = 10 * 1024 * 1024;
// 1,000,000 bytes against the 1,048,576 of a MiB, which leaves 48,576 for the rest of the request
// around the padding.
constexpr std::size_t kAlmostMiB = 1000 * 1000;
// The brackets balance, so this is valid JSON: only a limit on depth or a check of the type can
// refuse it, not the syntax.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

struct BadCase {
  // Names the row in failure traces. The driver loop also compares it with "huge field", so
  // renaming that row would change what is tested.
  std::string kind;
  std::string bytes;
  std::string says;  // part of the error's message
  bool hasLine;      // the error names a line of the file
};

// The bad versions of a JSON file whose good version is `shipped`.
std::vector<BadCase> BadJson(const std::string& shipped) {
  // A key the shipped file really has, so that the wrong type lands on a known field. The shipped
  // file must be an object with at least one member.
  const std::string firstKey = zv::OrderedJson::parse(shipped).begin().key();
  // Half of an object has lost its closing brace, so the truncated row is broken whatever the file
  // holds. 1e400 is well-formed but beyond the largest double, about 1.8e308.
  return {
      {"malformed", "{\"" + firstKey + "\": 1,, }", "syntax error", true},
      {"truncated", shipped.substr(0, shipped.size() / 2), "syntax error", true},
      {"huge", "{\"" + firstKey + "\": \"" + std::string(kHuge, 'a') + "\"}", "more than the", false},
      {"wrong types", "{\n  \"" + firstKey + "\": [[true]]\n}", "", true},
      {"deep nesting", "{\"" + firstKey + "\": " + kDeep + "}", "nested deeper than 64 levels", true},
      {"number overflow", "{\"" + firstKey + "\": 1e400}", "number overflow", true},
  };
}

// A configuration loader, reduced to a text of everything it read, so that "nothing lost"
// is one comparison: a refused user file leaves what the shipped file gave.
struct Loader {
  // One name serves three uses: the shipped file, the bad copy in the user's folder, and the path
  // looked for in the error.
  std::string file;
  std::function<std::string(const std::string& dataDir)> load;
};

// Ends each part with a bar, so {"a", "b"} gives "a|b|" and {"ab"} gives "ab|"; values that run
// together cannot compare equal.
std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += p + "|";
  return out;
}

// Built on the first call, not at program start, so the file-name constants that live in other
// source files are ready by then.
const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      {"ads.json",
       [](const std::string& dir) {
         const AdConfig c = AdConfig::Load(ZELVORA_DATA_DIR, dir);
         return Join({c.mediation.sdkKey, c.mediation.banner.id, std::to_string(c.mediation.banner.fillRate),
                      c.mediation.rewarded.id, c.second.keyword, c.second.interstitial.id});
       }},
      {RankBoardConfig::kFileName,
       [](const std::string& dir) {
         const RankBoardConfig c = RankBoardConfig::Load(ZELVORA_DATA_DIR, dir);
         return Join({c.playerName, *c.usernamesText, std::to_string(c.popupAppearDuration),
                      std::to_string(c.maxInitialRankPosition)});
       }},
      {NotificationData::kFileName,
       [](const std::string& dir) {
         const NotificationData d = NotificationData::Load(ZELVORA_DATA_DIR, dir);
         std::vector<std::string> parts;
         // front() needs at least one text for each time, so this loader only suits data without
         // empty lists.
         for (const NotificationDay& day : d.list_NotificationDays)
           for (const NotificationTime& t : day.list_Times)
             parts.push_back(std::to_string(day.id) + "@" + std::to_string(t.timePush) + ":" +
                             t.list_StrInfor.front());
         return Join(parts);
       }},
      {LocalRemoteConfig::kSourceFile,
       [](const std::string& dir) {
         const std::unique_ptr<Engine> engine = AppEngine(dir);
         // The source is copied into s, so it stays valid after the temporary LocalRemoteConfig is
         // gone.
         const RemoteSource s = LocalRemoteConfig(*engine).source();
         std::vector<std::string> parts = {ServedStatusName(s.status), std::to_string(s.latencySeconds)};
         for (const auto& [k, v] : s.values) parts.push_back(k + "=" + v);
         return Join(parts);
       }},
  };
  return loaders;
}

class BadInputTest : public ::testing::Test {
 protected:
  // The tests cause errors on purpose, so these are kept out of the output; ErrorsSince still
  // finds them in the log.
  BadInputTest() { Log::SetEcho(false); }
};

// The baseline is a load with an empty user folder. Each bad file then gets a folder of its own,
// so no case can lean on another: four loaders with six files each, 24 refusals.
TEST_F(BadInputTest, ConfigurationFilesAreRefusedWithFileAndLineAndTheShippedValuesStand) {
  for (const Loader& loader : Loaders()) {
    const std::string shipped = ReadAll(std::string(ZELVORA_DATA_DIR) + "/" + loader.file);
    // The lambda ends the empty folder's life with the baseline load.
    const std::string good = [&] {
      const ScratchFolder empty;
      return loader.load(empty.path());
    }();
    for (const BadCase& bad : BadJson(shipped)) {
      SCOPED_TRACE(loader.file + ", " + bad.kind);
      const ScratchFolder data;
      WriteAll(data / loader.file, bad.bytes);
      const std::int64_t mark = Log::Next();
      EXPECT_EQ(loader.load(data.path()), good) << "a refused file changes nothing";
      const std::vector<std::string> errors = ErrorsSince(mark);
      // An ASSERT, since errors[0] is read next. More than one error is also wrong: one bad file
      // must not set off a chain of messages.
      ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
      EXPECT_NE(errors[0].find(data / loader.file), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(bad.says), std::string::npos) << errors[0];
      if (bad.hasLine) {
        // Matches text such as "ads.json:3: ". The first digit cannot be 0, so a line number that
        // was never set does not pass.
        EXPECT_TRUE(std::regex_search(errors[0], std::regex(":[1-9][0-9]*: "))) << errors[0];
      }
      // Keeps a message from quoting the input, which for the huge file would be 10 MB.
      EXPECT_LT(errors[0].size(), 400u) << "the error is one readable line";
      EXPECT_EQ(ReadAll(data / loader.file), bad.bytes) << "the user's file is left as it was";
    }
  }
}

// A store has no shipped version to fall back on. Its constructor reports the file, moves it aside
// and starts with no values.
TEST_F(BadInputTest, StoreFileIsReportedMovedAsideAndReadAsEmpty) {
  // libsodium has to be initialised before its functions are used. It returns 0 the first time, 1
  // if that was already done and -1 on failure, so both good results pass.
  ASSERT_GE(sodium_init(), 0);
  // 64 hex digits make a 32-byte key. The result is dereferenced unchecked, which is fine only for
  // text that parses.
  const StoreKey key = *StoreKey::FromHex(std::string(64, 'b'));
  PrefTable table;
  table.Put("GameData.Score", PrefValue(120));
  // Holds a real score, so the truncated row also shows that nothing is taken from a file that is
  // mostly intact.
  const std::string valid = SignedFileStore::Seal(table, key);
  // The rows made by SignedVersionOne are given the store's own key, so that the trouble lies in
  // their contents and not in a foreign key.
  const std::vector<BadCase> cases = {
      {"malformed", "ZVSTORE one\n", "", false},
      {"truncated", valid.substr(0, valid.size() - 5), "truncated", false},
      {"huge", std::string(kHuge, '{'), "not a store file", false},
      {"huge, signed", SignedVersionOne("{\"a\": [\"string\", \"" + std::string(kHuge, 'a') + "\"", key), "",
       false},
      {"wrong types", SignedVersionOne("{\n\"GameData.Score\": [\"int\", \"many\"]\n}", key), "", false},
      {"deep nesting", SignedVersionOne("{\"GameData.Score\": " + kDeep + "}", key), "", false},
      {"number overflow", SignedVersionOne("{\n\"GameData.Score\": [\"double\", 1e400]\n}", key), "", false},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.kind);
    const ScratchFolder data;
    const std::string path = data / "store.dat";
    WriteAll(path, bad.bytes);
    const std::int64_t mark = Log::Next();
    // The file is read in the constructor, so the mark has to be taken before this line.
    SignedFileStore store(path, key);
    const std::vector<std::string> errors = ErrorsSince(mark);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(bad.says), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 400u);
    EXPECT_EQ(store.Find("GameData.Score"), nullptr);
    // Nothing lost: the refused bytes sit beside the store, under another name.
    const std::vector<std::string> files = data.FilesWith("store.dat");
    // One file only: the old name must be free again, or the save below would write over the
    // refused bytes.
    ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
    EXPECT_NE(files[0], "store.dat");
    EXPECT_EQ(ReadAll(data / files[0]), bad.bytes);
    // And the game goes on: the next save writes a file that opens.
    EXPECT_TRUE(store.Save());
    std::string reason;
    // Opened with the same key, so this checks the seal as well as the write; reason serves the
    // failure message.
    EXPECT_TRUE(SignedFileStore::Open(ReadAll(path), key, reason)) << reason;
  }
}

class BadDriverLineTest : public DriverFixture {};

// One driver takes the rows in turn, so each row also shows that the ones before it left the
// driver working.
TEST_F(BadDriverLineTest, EachGetsOneClearErrorAndTheDriverGoesOn) {
  // The deep nesting row is refused for its type, not its depth: the driver gets through the
  // 100,000 levels and then finds that n is not an integer.
  const std::vector<BadCase> cases = {
      {"malformed", R"({"cmd": "frames", "n": })", "bad JSON: parse error at line 1, column", true},
      {"truncated", R"({"cmd": "fra)", "bad JSON: parse error at line 1, column", true},
      // Just under the driver's 1 MiB line (longer lines are tested in DriverLimitsTest).
      {"huge", "{\"cmd\": \"" + std::string(kAlmostMiB, 'a') + "\"}", "unknown command: aaaa", false},
      {"huge field", "{\"cmd\": \"frames\", \"n\": 1, \"pad\": \"" + std::string(kAlmostMiB, ' ') + "\"}", "",
       false},
      {"wrong type of command", R"({"cmd": 5})", "field 'cmd' must be a string", false},
      {"wrong type of field", R"({"cmd": "frames", "n": "many"})", "field 'n' must be an integer", false},
      {"not an object", "[1, 2]", "a request must be a JSON object", false},
      {"deep nesting", "{\"cmd\": \"frames\", \"n\": " + kDeep + "}", "field 'n' must be an integer", false},
      {"number overflow", R"({"cmd": "frames", "n": 1e400})", "number overflow", false},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.kind);
    const std::string text = driver_->Answer(bad.bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // The huge command is a million letters long, so its error can quote only the start of the
    // name.
    EXPECT_LT(text.size(), 400u) << "one readable line, not an echo of the request";
    const CommandAnswer answer = CommandAnswer::parse(text);
    // The only row that is a good request. It must succeed, so the error checks below are skipped.
    if (bad.kind == "huge field") {
      EXPECT_TRUE(answer["ok"].get<bool>()) << text;  // unknown fields are ignored, whatever their size
      continue;
    }
    EXPECT_FALSE(answer["ok"].get<bool>()) << text;
    EXPECT_NE(answer["error"].get<std::string>().find(bad.says), std::string::npos) << text;
    if (bad.hasLine) {
      EXPECT_NE(text.find("line 1"), std::string::npos) << text;
    }
    // Still the first scene, so no refused request has moved the game on.
    EXPECT_EQ(Send(R"({"cmd": "scene"})")["name"], "Loading") << "the next request still works";
  }
}

}  // namespace
}  // namespace zv::testing
