// The engine's plain preferences: nothing reaches disk before Flush, Flush is durable.
#include "platform/services/PlainPrefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/StoreTestSupport.h"

namespace zv {
namespace {
using testing::ErrorsSince;
using ::testing::HasSubstr;
using testing::ReadAll;
using testing::ScratchFolder;
using ::testing::SizeIs;
using testing::WriteAll;

TEST(PlainPrefsTest, OnlyFlushedValuesOutliveTheProcess) {
  ScratchFolder folder;
  const std::string path = folder / "prefs.json";
  PlainPrefs prefs(path);
  prefs.SetInt("Qor.player.rank", 17);
  prefs.SetString("KEY_NOTIFICATION_DAY_FIRST_CONNECTED_APP", "2024-03-01T09:00:00");
  // A second instance on the same path knows only what is on disk, so the key is still missing
  // here although prefs already holds 17.
  EXPECT_FALSE(PlainPrefs(path).HasKey("Qor.player.rank")) << "not flushed yet";
  ASSERT_TRUE(prefs.Flush());
  prefs.SetInt("Qor.player.rank", 3);  // never flushed: lost, as in a killed process

  // prefs is still alive and holds 3 in memory, so whatever the new instance reads was put on disk
  // by Flush and not by a destructor.
  PlainPrefs reopened(path);
  // The default 25 differs from both 17 and 3, so a lost value, the flushed value and the
  // unflushed one cannot be mistaken for each other.
  EXPECT_EQ(reopened.GetInt("Qor.player.rank", 25), 17);
  EXPECT_EQ(reopened.GetString("KEY_NOTIFICATION_DAY_FIRST_CONNECTED_APP", ""), "2024-03-01T09:00:00");
  EXPECT_THAT(ReadAll(path), HasSubstr("\"Qor.player.rank\": [\"int\",17]"));
}

TEST(PlainPrefsTest, AnUnreadableFileIsKeptAsideAndTheValuesReadAsMissing) {
  ScratchFolder folder;
  const std::string path = folder / "prefs.json";
  // The closing brace is missing, so the text is not valid JSON even though the rank could be
  // picked out of it.
  WriteAll(path, "{\"Qor.player.rank\": 17");
  // The mark must come before the constructor, which is where the file is read and the error
  // logged.
  const std::int64_t mark = Log::Next();
  PlainPrefs prefs(path);
  const auto errors = ErrorsSince(mark);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], HasSubstr(path + ": the body is not valid JSON; moved aside to"));
  // Nothing is salvaged from the broken text: the default 25 comes back, not 17.
  EXPECT_EQ(prefs.GetInt("Qor.player.rank", 25), 25);
  EXPECT_THAT(folder.FilesWith(".bad-"), SizeIs(1));
  prefs.SetInt("Qor.player.rank", 24);
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(PlainPrefs(path).GetInt("Qor.player.rank", 25), 24);
}

TEST(PlainPrefsTest, TheEngineKeepsOneInstanceInItsDataFolder) {
  ScratchFolder folder;
  EngineConfig config;
  config.app.dataDir = folder.path();
  Engine engine(config);
  PlainPrefs::Of(engine).SetBool("b", true);
  // Of is called a second time on purpose: this Flush writes "b" only if it reaches the instance
  // that SetBool changed.
  ASSERT_TRUE(PlainPrefs::Of(engine).Flush());
  EXPECT_TRUE(PlainPrefs(folder / PlainPrefs::kFileName).GetBool("b", false));
}

}  // namespace
}  // namespace zv
