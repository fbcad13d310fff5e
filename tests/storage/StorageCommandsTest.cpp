// The storage driver commands on the real headless host: listing, writing, relaunching
// with only what was saved, and the device clock.
#include "app/commands/StorageCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/headless/Driver.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/services/PlainPrefs.h"
#include "storage/GameData.h"
#include "storage/UtilGame.h"
#include "support/AppFixture.h"

namespace zv {
namespace {

// Sends JSON requests to a Driver on a HeadlessHost and checks both the answers and the stores and
// clock behind them. Each test gets its own scratch folder, which outlives a relaunch, so whatever
// a new launch reads back was saved there. The host is built with 0.5 seconds per frame, which the
// clock test relies on. Tests ask the host for its engine at each use and keep no reference across
// a relaunch.
class StorageCommandsTest : public ::testing::Test {
 protected:
  StorageCommandsTest() {
    // mkdtemp replaces the six X characters in place, so it needs this writable string and not a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-cmd-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    RegisterStorageCommands(registry_);
    // The identifier com.cmd set here ends every composed key, hence names such as
    // Music_none_com.cmd in the requests and answers.
    host_ = std::make_unique<HeadlessHost>(
        AppLauncher{testing::AppEngineMaker(dir_, Options(),
                                            [](EngineConfig& config) { config.app.identifier = "com.cmd"; }),
                    [this](Engine&) { ++launches_; }},
        0.5);
    driver_ = std::make_unique<Driver>(registry_, *host_);
  }
  ~StorageCommandsTest() override {
    // The driver was built on the host, so it goes first. Both are reset by hand because members
    // are destroyed only after this body, and the folder would otherwise be removed under a
    // running host.
    driver_.reset();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  CommandAnswer Send(std::string_view request) { return CommandAnswer::parse(driver_->Answer(request)); }
  // The command line of these launches: the clock only.
  static LaunchOptions Options() {
    LaunchOptions options;
    options.clock = LocalDateTime::Parse("2024-02-28T23:59:59");
    return options;
  }

  std::string dir_;
  // Starts at 0 before the constructor body runs; the first launch makes it 1, so one relaunch
  // gives 2.
  int launches_ = 0;
  CommandRegistry registry_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<Driver> driver_;
};

TEST_F(StorageCommandsTest, SetPrefWritesEachTypeAndPrefsListsBothStores) {
  // The first key is spelled out in its composed form so that GameData::Music() finds it; set_pref
  // uses keys exactly as given.
  for (const char* request : {
           R"({"cmd":"set_pref","store":"secure","key":"Music_none_com.cmd","type":"int","value":2})",
           R"({"cmd":"set_pref","store":"secure","key":"F","type":"float","value":0.1})",
           R"({"cmd":"set_pref","store":"secure","key":"D","type":"double","value":0.1})",
           R"({"cmd":"set_pref","store":"plain","key":"B","type":"bool","value":true})",
           R"({"cmd":"set_pref","store":"plain","key":"Qor.player.rank","type":"string","value":"ü"})",
       })
    EXPECT_EQ(Send(request), CommandAnswer({{"ok", true}})) << request;

  EXPECT_FALSE(GameData::Music()) << "a stored 2 reads false";
  // Keys are listed in sorted order, D before F although F was written first. The float shows as
  // 0.1, without the extra digits that widening it to double would bring, and Music shows its raw
  // 2.
  EXPECT_EQ(
      Send(R"({"cmd":"prefs"})").dump(),
      R"({"ok":true,"secure":{"D":0.1,"F":0.1,"Music_none_com.cmd":2},"plain":{"B":true,"Qor.player.rank":"ü"}})");
}

TEST_F(StorageCommandsTest, BadRequestsAreRefusedAndChangeNothing) {
  // The numbers sit just past their types: 2147483648 is one above the largest int32, and 1e39
  // exceeds the largest float, about 3.4e38. February 30 is well formed but does not exist, even
  // in a leap year.
  const struct {
    const char* request;
    const char* error;
  } cases[] = {
      {R"({"cmd":"set_pref","store":"disk","key":"K","type":"int","value":1})",
       "field 'store' must be one of"},
      {R"({"cmd":"set_pref","store":"secure","type":"int","value":1})", "missing field 'key'"},
      {R"({"cmd":"set_pref","store":"secure","key":"K","type":"long","value":1})",
       "field 'type' must be one of"},
      {R"({"cmd":"set_pref","store":"secure","key":"K","type":"int","value":"1"})", "field 'value' must be"},
      {R"({"cmd":"set_pref","store":"secure","key":"K","type":"int","value":1.5})", "field 'value' must be"},
      {R"({"cmd":"set_pref","store":"secure","key":"K","type":"int","value":2147483648})",
       "value out of range"},
      {R"({"cmd":"set_pref","store":"secure","key":"K","type":"float","value":1e39})", "value out of range"},
      {R"({"cmd":"set_pref","store":"plain","key":"K","type":"bool","value":1})", "field 'value' must be"},
      {R"({"cmd":"clock","local":"2024-02-30T00:00:00"})", "field 'local' must be a local date and time"},
      {R"({"cmd":"clock"})", "missing field 'local'"},
  };
  for (const auto& c : cases) {
    const CommandAnswer answer = Send(c.request);
    EXPECT_EQ(answer["ok"], false) << c.request;
    EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
  }
  // Checked once after all the refusals, so a request that wrote before it was validated would
  // show up here.
  EXPECT_EQ(Send(R"({"cmd":"prefs"})").dump(), R"({"ok":true,"secure":{},"plain":{}})");
}

TEST_F(StorageCommandsTest, RelaunchKeepsWhatWasSavedAndLosesWhatWasNot) {
  // Has no flush after it, yet Rank must survive: the secure store is saved by the setter itself,
  // while the plain store keeps only what came before its last Flush().
  UtilGame::SetDataInt("Rank", 12, "none");
  PlainPrefs::Of(host_->engine()).SetInt("flushed", 1);
  PlainPrefs::Of(host_->engine()).Flush();
  PlainPrefs::Of(host_->engine()).SetInt("unflushed", 1);
  ASSERT_EQ(Send(R"({"cmd":"relaunch"})"), CommandAnswer({{"ok", true}}));
  EXPECT_EQ(launches_, 2);
  EXPECT_EQ(GameData::Rank(), 12);
  EXPECT_EQ(Send(R"({"cmd":"prefs"})").dump(),
            R"({"ok":true,"secure":{"Rank_none_com.cmd":12},"plain":{"flushed":1}})");
}

TEST_F(StorageCommandsTest, ClockSetsTheDeviceTimeWhichGoesOnWithFramesAndRelaunches) {
  ASSERT_EQ(Send(R"({"cmd":"clock","local":"2024-12-31T23:59:58"})"), CommandAnswer({{"ok", true}}));
  EXPECT_EQ(DeviceClock::Now().ToIso(), "2024-12-31T23:59:58");
  // Four frames of 0.5 s carry 23:59:58 over midnight and into the new year.
  host_->StepFrames(4);  // 2 s
  EXPECT_EQ(DeviceClock::Now().ToIso(), "2025-01-01T00:00:00");
  Send(R"({"cmd":"relaunch"})");
  // The launch options still name 2024-02-28, so this shows that a relaunch keeps the running
  // clock and does not set it again from the options.
  EXPECT_EQ(DeviceClock::Now().ToIso(), "2025-01-01T00:00:00");
  // One minute past midnight is 60 seconds ahead, and getSecondsLeft adds 2.
  EXPECT_EQ(UtilGame::getSecondsLeft(0, 1, 0), 62);
}

}  // namespace
}  // namespace zv
