// The real `zelvora` ended by SIGTERM, SIGINT and SIGHUP: the driver waiting for input or in
// the middle of a long request, the window playing or running a script. Each leaves through
// the same path as the end of input or the window's close: exit code 0, the temporary data
// folder removed, a recording completed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ZelvoraProcess.h"

namespace {
namespace fs = std::filesystem;
using zv::testing::ReadAll;

// Far above what the shutdown takes (well under a second in Release), so that a loaded
// machine does not fail the test; a game that ignored the signal would run for minutes.
constexpr std::chrono::seconds kEndsWithin{15};

struct StopCase {
  int signal;
  const char* name;
};
constexpr StopCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class StopSignalTest : public zv::testing::ZelvoraProcess {
 protected:
  static std::map<std::string, std::string> Offscreen() {
    return {
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"SDL_RENDER_DRIVER", "software"}};
  }
  // Stops `game` with `signal`; its exit code, checking that it ended in time.
  static int Stop(zv::testing::LiveProcess& game, int signal) {
    const auto start = std::chrono::steady_clock::now();
    const int code = game.Kill(signal);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kEndsWithin);
    return code;
  }
  bool TemporaryFoldersGone() const { return fs::is_empty(tmp()); }
};

TEST_F(StopSignalTest, DriverWaitingForInputEndsAsAtEndOfInput) {
  for (const StopCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    auto game = Start({"--headless", "--drive"});
    ASSERT_TRUE(game->Send(R"({"cmd": "frames", "n": 2})"));
    EXPECT_EQ(game->ReadLine().substr(0, 11), R"({"ok":true,)");
    EXPECT_EQ(Stop(*game, c.signal), 0) << ReadAll(scratch_ / "stderr");
    EXPECT_TRUE(TemporaryFoldersGone()) << "the data folder is removed as at a normal end";
  }
}

TEST_F(StopSignalTest, DriverInALongRequestIsCutShort) {
  auto game = Start({"--headless", "--drive"});
  ASSERT_TRUE(game->Send(R"({"cmd": "frames", "n": 1})"));
  game->ReadLine();
  ASSERT_TRUE(game->Send(R"({"cmd": "frames", "n": 10000000})"));  // minutes of work
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Stop(*game, SIGTERM), 0) << ReadAll(scratch_ / "stderr");
  EXPECT_TRUE(TemporaryFoldersGone());
}

TEST_F(StopSignalTest, WindowEndsAsAtItsCloseAndCompletesTheRecording) {
  const fs::path record = scratch_ / "session.jsonl";
  for (const StopCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    fs::remove(record);  // the header waited for below must be this copy's, not the last one's
    auto game = Start({"--data-dir", (scratch_ / "data").string(), "--record", record.string()}, Offscreen());
    // The recording's header is written once the window is up.
    for (int i = 0; i < 600 && ReadAll(record).find("# Replay") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Stop(*game, c.signal), 0) << ReadAll(scratch_ / "stderr");
    const std::string text = ReadAll(record);
    EXPECT_NE(text.find("# the session ended after "), std::string::npos) << text;
    EXPECT_NE(text.find(": state {\"ok\":true"), std::string::npos) << "the final save ran";
  }
}

TEST_F(StopSignalTest, WindowRunningAScriptEnds) {
  const fs::path script = scratch_ / "long.jsonl";
  std::ofstream(script) << R"({"cmd": "frames", "n": 1})"
                           "\n"
                           R"({"cmd": "frames", "n": 10000000})"
                           "\n";
  auto game = Start({"--script", script.string()}, Offscreen());
  EXPECT_EQ(game->ReadLine().substr(0, 11), R"({"ok":true,)") << ReadAll(scratch_ / "stderr");
  EXPECT_EQ(Stop(*game, SIGTERM), 0) << ReadAll(scratch_ / "stderr");
  EXPECT_TRUE(TemporaryFoldersGone());
}

// Only a regular file is a script: a device never ends, a folder would read as no requests.
TEST_F(StopSignalTest, ScriptThatIsNotARegularFileIsRefused) {
  fs::create_directories(scratch_ / "folder");
  for (const std::string& path :
       {std::string("/dev/zero"), (scratch_ / "folder").string(), (scratch_ / "missing.jsonl").string()}) {
    SCOPED_TRACE(path);
    const auto run =
        Run({"--screenshot", (scratch_ / "shot.png").string(), "--script", path}, "", Offscreen());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("cannot read the script"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch_ / "shot.png"));
  }
}

}  // namespace
