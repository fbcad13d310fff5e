// Recording a window session: a player's mouse drops, focus changes and stored game, written
// by --record and replayed by the real binary with the command line of the recording's
// header, in a fresh data folder, must end in exactly the state the window ended in.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowRunner.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/sdl/SdlTestSupport.h"
#include "support/ScratchFolder.h"

namespace zv {
namespace {

using testing::ScratchFolder;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class RecordTest : public ::testing::Test {
 protected:
  RecordTest() {
    sdltest::UseOffscreenDrivers();
    Log::SetEcho(false);
    std::filesystem::create_directories(data_);
  }
  ~RecordTest() override { Log::SetEcho(true); }

  static LaunchOptions Options() {
    LaunchOptions options;
    options.seed = 11;
    options.clock = LocalDateTime::Parse("2024-05-01T08:00:00");
    return options;
  }

  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Mouse(WindowRunner& runner, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    const Uint32 window = SDL_GetWindowID(runner.host().window());
    if (type == SDL_MOUSEMOTION) {
      e.motion = {type, 0, window, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
    } else {
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  static void Frames(WindowRunner& runner, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(runner.host().Frame());
  }
  // What a player does at start: waits out the loading bar and the ad shown at launch, and
  // taps the ad's close button (top right) once it shows. The driver only looks.
  static void Start(WindowRunner& runner) {
    Driver look(runner.registry(), runner.host());
    Frames(runner, 600);
    for (int i = 0; i < 20; ++i) {
      if (look.Answer(R"({"cmd":"object","path":"*/BtnCloseAd"})").find(R"("active":true)") ==
          std::string::npos)
        return;
      Mouse(runner, SDL_MOUSEBUTTONDOWN, 485, 55);
      Frames(runner, 2);
      Mouse(runner, SDL_MOUSEBUTTONUP, 485, 55);
      Frames(runner, 30);
    }
  }
  // A finger's drop: press near the top of the view, drag sideways, let go, wait.
  static void Drop(WindowRunner& runner, int fromX, int toX) {
    Mouse(runner, SDL_MOUSEBUTTONDOWN, fromX, 330);
    Frames(runner, 3);
    for (int step = 1; step <= 5; ++step) {
      Mouse(runner, SDL_MOUSEMOTION, fromX + (toX - fromX) * step / 5, 330 + step);
      Frames(runner, 2);
    }
    Mouse(runner, SDL_MOUSEBUTTONUP, toX, 335);
    Frames(runner, 45);
  }

  ScratchFolder folder_;
  const std::string data_ = (std::filesystem::path(folder_.path()) / "data").string();
  const std::string recording_ = (std::filesystem::path(folder_.path()) / "session one.jsonl").string();
};

TEST_F(RecordTest, ARecordedSessionReplaysHeadlessToTheSameStateFromAFreshFolder) {
  {
    // A first session leaves a stored game behind, as a returning player has.
    WindowRunner first(Options(), data_, true);
    Start(first);
    for (int x : {100, 400, 270}) Drop(first, 270, x);
  }
  LaunchOptions options = Options();
  options.recordPath = recording_;
  {
    WindowRunner runner(options, data_, true);
    Start(runner);
    for (int x : {60, 480, 270, 200, 350}) Drop(runner, 270, x);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Mouse(runner, SDL_MOUSEBUTTONDOWN, 300, 330);  // held when the focus goes: released by the window
    Frames(runner, 5);
    Push(focus);
    Frames(runner, 20);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(focus);
    Frames(runner, 30);
    Drop(runner, 270, 150);
    Frames(runner, 700);  // more than a chunk of quiet frames
    runner.FinishRecording();
  }

  const std::vector<std::string> lines = Lines(recording_);
  ASSERT_GT(lines.size(), 10u);
  std::string replay, ending;
  int pointers = 0, focuses = 0, setPrefs = 0, relaunches = 0;
  for (const std::string& line : lines) {
    if (line.starts_with("#   zelvora --headless --drive")) replay = line.substr(4);
    if (line.starts_with("# the session ended after ")) ending = line.substr(line.find("state ") + 6);
    pointers += line.starts_with(R"({"cmd":"pointer")");
    focuses += line.starts_with(R"({"cmd":"focus")");
    setPrefs += line.starts_with(R"({"cmd":"set_pref")");
    relaunches += line == R"({"cmd":"relaunch"})";
  }
  EXPECT_GE(pointers, 6 * 7 + 2);
  EXPECT_EQ(focuses, 2);
  EXPECT_GT(setPrefs, 0) << "the stored game the session started with";
  EXPECT_EQ(relaunches, 1);
  ASSERT_FALSE(replay.empty()) << "the header names the replay's command line";
  ASSERT_NE(ending.find(R"("balls":[{)"), std::string::npos) << ending;
  EXPECT_NE(replay.find("--seed 11 --clock 2024-05-01T08:00:00 --screen 540x960"), std::string::npos)
      << replay;

  // The header's command, run by the shell as a player would paste it, with one request more.
  const std::string out = (std::filesystem::path(folder_.path()) / "answers.jsonl").string();
  const std::string script = (std::filesystem::path(folder_.path()) / "replay.sh").string();
  std::ofstream(script) << "( cat \"$1\"; echo '{\"cmd\": \"state\"}' ) | " << std::string(ZELVORA_BINARY)
                        << replay.substr(std::string("zelvora").size(), replay.find(" < ") - 7)
                        << " > \"$2\" 2>/dev/null\n";
  ASSERT_EQ(std::system(("sh '" + script + "' '" + recording_ + "' '" + out + "'").c_str()), 0);
  const std::vector<std::string> answers = Lines(out);
  ASSERT_FALSE(answers.empty());
  EXPECT_EQ(answers.back(), ending) << "the replay ends where the window's session ended";
  for (const std::string& answer : answers) EXPECT_TRUE(answer.starts_with(R"({"ok":true)")) << answer;
}

TEST_F(RecordTest, ARecordingThatCannotBeWrittenStopsTheLaunchNamingTheFile) {
  LaunchOptions options = Options();
  options.recordPath = (std::filesystem::path(folder_.path()) / "missing" / "r.jsonl").string();
  try {
    WindowRunner runner(options, data_, true);
    ADD_FAILURE() << "the window opened without its recording";
  } catch (const RecordError& e) {
    EXPECT_NE(std::string(e.what()).find(options.recordPath), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace zv
