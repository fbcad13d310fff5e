// rank_board.json: the shipped file is valid, a user file overrides it key by key, and a
// malformed file is refused with its path, line and what is wrong while the earlier values stay.
#include "platform/services/RankBoardConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/services/StoreTestSupport.h"

namespace zv::testing {
namespace {

// Loads the shipped file alone first, then again with a user folder, so each value can be traced
// to the file it came from.
TEST(RankBoardConfig, ShippedFileIsValidAndAUserFileOverridesItKeyByKey) {
  Log::SetEcho(false);
  const std::int64_t mark = Log::Next();
  // An empty second folder means there is no user file to look for.
  const RankBoardConfig shipped = RankBoardConfig::Load(ZELVORA_DATA_DIR, "");
  EXPECT_TRUE(ErrorsSince(mark).empty());
  EXPECT_FALSE(shipped.playerName.empty());
  EXPECT_EQ(shipped.usernamesPath, std::string(ZELVORA_DATA_DIR) + "/usernames.txt");
  // A lower bound of 3600 bytes, which catches an empty or cut list without tying the test to its
  // exact content.
  EXPECT_GT(shipped.usernamesText->size(), 900u * 4);
  EXPECT_GT(shipped.rankCounterAnimationDuration, 0);

  ScratchFolder user;
  // The 0 is deliberate: it is the lowest duration allowed and must not be taken for a missing
  // value.
  user.Write("rank_board.json",
             R"({"playerName": "Mo", "popupDisappearDuration": 0, "usernamesText": "mine.txt"})");
  // One line ends in CR LF and the other in LF, so any change of line ends while reading would
  // show.
  user.Write("mine.txt", "Ann\r\nBob\n");
  const RankBoardConfig c = RankBoardConfig::Load(ZELVORA_DATA_DIR, user.path());
  EXPECT_TRUE(ErrorsSince(mark).empty());
  EXPECT_EQ(c.playerName, "Mo");
  EXPECT_EQ(c.popupDisappearDuration, 0);
  EXPECT_EQ(*c.usernamesText, "Ann\r\nBob\n") << "read byte for byte, relative to the file naming it";
  // The user file does not name this key, so the shipped value shows through.
  EXPECT_EQ(c.rankCounterAnimationDuration, shipped.rankCounterAnimationDuration);
}

// A file is taken whole or not at all. Each case has a single fault, and the load must log exactly
// one error with the file's path, the line and the reason.
TEST(RankBoardConfig, MalformedUserFileIsRefusedWithPathLineAndReasonKeepingTheShippedValues) {
  Log::SetEcho(false);
  const RefusedFile cases[] = {
      {"{\n  \"playerName\": \"Mo\"\n  \"popupAppearDuration\": 1\n}\n", 3, "syntax error"},
      {"{\n  \"playerName\": \"Mo\",\n  \"popupAppearDuration\": -1\n}\n", 3,
       "'popupAppearDuration' must be a number ≥ 0, got -1"},
      {"{\n  \"rankCounterAnimationDuration\": 600\n}\n", 2,
       "'rankCounterAnimationDuration' must be a number from 0 to 60, got 600"},
      {"{\n  \"playerName\": \"Mo\",\n  \"playername\": \"x\"\n}\n", 3, "unknown key 'playername'"},
      {"{\n  \"playerName\": 7\n}\n", 2, "'playerName' must be a string"},
      {"{\n  \"usernamesText\": \"nowhere.txt\"\n}\n", 2, "'usernamesText' names a missing file"},
      {"{\n  \"minInitialRankPosition\": 2.5\n}\n", 2, "must be a whole number from 1 to 1000000, got 2.5"},
      {"{\n  \"minInitialRankPosition\": 40,\n  \"maxInitialRankPosition\": 30\n}\n", 2, "must not exceed"},
      {"[1, 2]\n", 1, "the file must be a JSON object"},
  };
  const RankBoardConfig shipped = RankBoardConfig::Load(ZELVORA_DATA_DIR, "");
  for (const RefusedFile& c : cases) {
    // A new folder for each case, so no file from an earlier case can take part.
    ScratchFolder user;
    user.Write("rank_board.json", c.text);
    const std::int64_t mark = Log::Next();
    const RankBoardConfig got = RankBoardConfig::Load(ZELVORA_DATA_DIR, user.path());
    EXPECT_TRUE(OneErrorAt(mark, user / "rank_board.json", c.line, c.reason)) << c.text;
    // Some cases hold a valid "Mo" before the faulty key. It must not get through, which a loader
    // that stored values as it read them would allow.
    EXPECT_EQ(got.playerName, shipped.playerName) << "nothing of a refused file is taken: " << c.text;
    EXPECT_EQ(got.popupAppearDuration, shipped.popupAppearDuration);
    EXPECT_EQ(got.minInitialRankPosition, shipped.minInitialRankPosition);
    // Compares the texts, not the pointers, since the two configurations come from separate loads.
    EXPECT_EQ(*got.usernamesText, *shipped.usernamesText);
  }
}

// With no file at all the load still returns a usable configuration: the default member values and
// a list that is empty but not null, so callers may dereference it.
TEST(RankBoardConfig, AMissingShippedFileKeepsTheBuiltInValuesWithOneErrorLine) {
  Log::SetEcho(false);
  ScratchFolder empty;
  const std::int64_t mark = Log::Next();
  const RankBoardConfig c = RankBoardConfig::Load(empty.path(), "");
  ASSERT_EQ(ErrorsSince(mark).size(), 1u);
  EXPECT_EQ(c.playerName, RankBoardConfig{}.playerName);
  EXPECT_TRUE(c.usernamesText->empty());
}

// What counts is where a path ends up after links and ".." are followed, not how it is spelled.
// The first loop tries names that lead outside, the second names that stay inside.
TEST(RankBoardConfig, AnOverrideNamesUsernamesOnlyInsideTheDataFolderOrTheGamesData) {
  Log::SetEcho(false);
  const RankBoardConfig shipped = RankBoardConfig::Load(ZELVORA_DATA_DIR, "");
  ScratchFolder outside;
  outside.Write("secret.txt", "root:x:0:0\n");
  ScratchFolder user;
  // The link itself lies in the user folder, but its target does not.
  std::filesystem::create_symlink(outside / "secret.txt", user / "link.txt");
  // This device never reaches an end of file, so the loader has to refuse it before reading it to
  // the end.
  std::filesystem::create_symlink("/dev/zero", user / "zero.txt");
  // Goes up from the user folder and down into the other scratch folder by its bare name, to try a
  // relative way out beside the absolute one.
  const std::string up = "../" + std::filesystem::path(outside.path()).filename().string() + "/secret.txt";
  for (const std::string& name :
       {outside / "secret.txt", up, std::string("link.txt"), std::string("zero.txt")}) {
    SCOPED_TRACE(name);
    user.Write("rank_board.json", "{\"usernamesText\": \"" + name + "\"}");
    const std::int64_t mark = Log::Next();
    const RankBoardConfig c = RankBoardConfig::Load(ZELVORA_DATA_DIR, user.path());
    const auto errors = ErrorsSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find(user / "rank_board.json:1: 'usernamesText' must name a file inside the data folder"),
        std::string::npos)
        << errors[0];
    EXPECT_EQ(*c.usernamesText, *shipped.usernamesText);
  }
  // The game's own list, and a file of the data folder, named through a link or not, stand.
  user.Write("mine.txt", "Ann\n");
  // Links are not refused as such: this one leads to a file of the same folder.
  std::filesystem::create_symlink(user / "mine.txt", user / "mine-link.txt");
  for (const std::string& name :
       {std::string(ZELVORA_DATA_DIR) + "/usernames.txt", std::string("mine-link.txt")}) {
    user.Write("rank_board.json", "{\"usernamesText\": \"" + name + "\"}");
    const std::int64_t mark = Log::Next();
    // The result is not needed; an empty error log shows that the name was accepted.
    RankBoardConfig::Load(ZELVORA_DATA_DIR, user.path());
    EXPECT_TRUE(ErrorsSince(mark).empty()) << name;
  }
}

}  // namespace
}  // namespace zv::testing
