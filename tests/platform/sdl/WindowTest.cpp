// The window backend around the real game, drawn by SDL's offscreen video driver with the
// software renderer (the same pixels as on a display): what a screenshot shows after a
// scripted drop, mouse input reaching the dropper through the letterbox, the keys and
// window events, relaunch, and the `zelvora` binary's window and screenshot modes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/WindowRunner.h"
#include "app/commands/Commands.h"
#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/present/BallShading.h"
#include "platform/present/Camera.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"
#include "platform/present/Text.h"
#include "platform/sdl/SdlHost.h"
#include "game/Tier.h"
#include "scenes/GameSounds.h"
#include "scenes/Palette.h"
#include "platform/sdl/SdlTestSupport.h"
#include "support/ScratchFolder.h"
#include "support/ZelvoraProcess.h"

namespace zv {
namespace {

using nlohmann::json;
using testing::ScratchFolder;
using namespace sdltest;

// The game as the app launches it (App's recipe: the driver's launch hooks, the scenes, the
// start scene), in a hidden window, every frame 1/60 s.
class GameWindowTest : public ::testing::Test {
 protected:
  GameWindowTest() {
    UseOffscreenDrivers();
    Log::SetEcho(false);
    RegisterDriverCommands(registry);
  }
  ~GameWindowTest() override {
    host.reset();
    Log::SetEcho(true);
  }

  void Open(int width = 540, int height = 960) {
    WindowOptions options;
    options.hidden = true;
    options.fixedFrames = true;
    options.width = width;
    options.height = height;
    options.clips = [](AudioClip& clip, int rate) { GameSounds::Make(clip, rate); };
    options.keepScreenshot = WindowRunner::ScreenshotsIn(folder.path());
    app.emplace(LaunchOptions{}, folder.path());
    host = std::make_unique<SdlHost>(app->Launcher(registry), options);
    driver = std::make_unique<Driver>(registry, *host);
  }

  json Ask(const std::string& line) {
    const json answer = json::parse(driver->Answer(line));
    EXPECT_TRUE(answer.at("ok").get<bool>()) << line << " → " << answer.dump();
    return answer;
  }

  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(host->window());
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(host->window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }

  ScratchFolder folder;
  CommandRegistry registry;
  std::optional<App> app;  // the launch recipe; outlives the host
  std::unique_ptr<SdlHost> host;
  std::unique_ptr<Driver> driver;
};

TEST_F(GameWindowTest, ScreenshotAfterAScriptedDropShowsTheBallsInTheirColoursAndTheScore) {
  Open();
  Ask(R"({"cmd": "load_scene", "name": "MainGame"})");
  Ask(R"({"cmd": "frames", "n": 30})");
  Ask(R"({"cmd": "pointer", "phase": "down", "x": -2, "y": 3})");
  Ask(R"({"cmd": "frames", "n": 30})");
  Ask(R"({"cmd": "pointer", "phase": "up", "x": -2, "y": 3})");
  // The next ball is held after 0.5 s; the dropped one is still falling then.
  Ask(R"({"cmd": "seconds", "s": 0.6})");
  const json state = Ask(R"({"cmd": "state"})");
  ASSERT_FALSE(state["held"].is_null()) << state.dump();
  ASSERT_EQ(state["balls"].size(), 1u) << state.dump();

  std::string png, error;
  ASSERT_TRUE(host->Picture(png, error)) << error;
  const Picture shot = Picture::FromPng(png);
  const Screen& screen = host->engine().System<Screen>();
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.height, 960);
  EXPECT_EQ(screen.width(), shot.width);
  EXPECT_EQ(screen.height(), shot.height);

  // Each ball's colour inside its projected disc, above the centre (where the dropper's mark
  // and the number are not).
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // The camera draws into its rectangle of the screen, between the bands.
  const float pixelsPerUnit = camera->pixelRect().height / (2 * camera->orthographicSize);
  std::vector<json> balls = {state["held"]};
  balls.push_back(state["balls"][0]);
  for (const json& ball : balls) {
    const Tier& tier = TierAt(ball["tier"].get<int>());
    const Color face = palette::ColoursOf(tier).face;
    const Vec3 centre = camera->WorldToScreenPoint({ball["x"].get<float>(), ball["y"].get<float>(), 0});
    const Vec2 probe{centre.x, centre.y + 0.6f * tier.radius * pixelsPerUnit};
    // The painters shade a ball (BallShading.h): that is the colour there.
    EXPECT_TRUE(Near(shot.At(probe), Rgb(ShadeBall(face, 0, 0.6f)), 3))
        << ball.dump() << ": " << Show(shot.At(probe));
    // And not outside it.
    const Vec2 outside{centre.x + 1.3f * tier.radius * pixelsPerUnit, centre.y};
    EXPECT_FALSE(Near(shot.At(outside), Rgb(face), 10)) << ball.dump();
  }

  // The score label draws its text.
  GameController* game = host->engine().FindFirst<GameController>();
  ASSERT_NE(game, nullptr);
  Text* score = game->scene.txtScore.get();
  ASSERT_NE(score, nullptr);
  const Rect label = score->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_GT(Marked(shot, label), 150) << "the score label shows nothing";
  score->text.clear();
  ASSERT_TRUE(host->Picture(png, error)) << error;
  EXPECT_LT(Marked(Picture::FromPng(png), label), 10) << "without its text the label's region is plain";
}

// A phone left on the game must not redraw a still field: frames whose picture is the one on
// screen are neither drawn nor presented, while frames of falling balls are.
TEST_F(GameWindowTest, AFieldAtRestIsNotDrawnAgainWhileFallingBallsAreDrawnEveryFrame) {
  Open();
  // A device that has played: no first-launch hint moving over the field.
  Ask(R"({"cmd": "set_pref", "store": "plain", "key": "HowToPlaySeen", "type": "int", "value": 1})");
  Ask(R"({"cmd": "load_scene", "name": "MainGame"})");
  Ask(R"({"cmd": "frames", "n": 30})");
  for (int i = 0; i < 10; ++i)
    Ask(R"({"cmd": "spawn", "tier": )" + std::to_string(2 << (i % 4)) + R"(, "x": )" +
        std::to_string(-4.86 + 1.08 * i) + R"(, "y": 2})");
  auto drawnDuring = [&](int frames) {
    const std::int64_t before = host->framesDrawn();
    Ask(R"({"cmd": "frames", "n": )" + std::to_string(frames) + "}");
    return host->framesDrawn() - before;
  };
  // Physics steps 50 times a second: of 60 frames, the 10 without a step repeat the picture.
  EXPECT_GE(drawnDuring(30), 24) << "falling balls";
  Ask(R"({"cmd": "seconds", "s": 8})");
  const json state = Ask(R"({"cmd": "state"})");
  for (const json& ball : state["balls"]) ASSERT_EQ(ball["vy"].get<float>(), 0.0f) << state.dump();
  EXPECT_EQ(drawnDuring(120), 0) << "a field at rest";

  // What changes the picture draws again: a moved dropper, and the frame after a screenshot
  // (drawn only to be read back, never shown).
  Ask(R"({"cmd": "pointer", "phase": "down", "x": 2, "y": 3})");
  EXPECT_GE(drawnDuring(2), 1) << "the dropper follows the finger";
  Ask(R"({"cmd": "pointer", "phase": "move", "x": 2, "y": 3})");
  drawnDuring(30);
  EXPECT_EQ(drawnDuring(10), 0) << "the finger holds still";
  std::string png, error;
  ASSERT_TRUE(host->Picture(png, error)) << error;
  EXPECT_EQ(drawnDuring(1), 1) << "after a screenshot";
}

TEST_F(GameWindowTest, MousePressDragAndReleaseInTheViewMoveAndDropTheBallWhileBarsReceiveNothing) {
  Open(1080, 960);  // a wide window: bars of 270 pixels left and right
  EXPECT_EQ(host->letterbox().view(), (ViewRect{270, 0, 540, 960}));
  EXPECT_EQ(host->engine().System<Screen>().width(), 540);
  Ask(R"({"cmd": "load_scene", "name": "MainGame"})");
  Ask(R"({"cmd": "frames", "n": 30})");
  Pointer& pointer = host->engine().System<Pointer>();

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);  // on the left bar
  ASSERT_TRUE(host->Frame());
  EXPECT_FALSE(pointer.held());
  Mouse(SDL_MOUSEBUTTONUP, 100, 500);
  host->Frame();
  EXPECT_FALSE(pointer.upThisFrame());
  EXPECT_EQ(Ask(R"({"cmd": "state"})")["balls"].size(), 0u);

  // Down at the view's centre column, drag to its left quarter, release.
  Mouse(SDL_MOUSEBUTTONDOWN, 540, 300);
  host->Frame();
  EXPECT_TRUE(pointer.downThisFrame());
  Mouse(SDL_MOUSEMOTION, 405, 300);
  for (int i = 0; i < 60; ++i) host->Frame();
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{135.5f, 659.5f}));
  const float aimed = Camera::Main()->ScreenToWorldPoint({135.5f, 659.5f, 0}).x;
  EXPECT_NEAR(Ask(R"({"cmd": "state"})")["dropper"]["x"].get<float>(), aimed, 0.01f);
  Mouse(SDL_MOUSEBUTTONUP, 405, 300);
  host->Frame();
  EXPECT_TRUE(pointer.upThisFrame());
  host->StepFrames(5);
  const json balls = Ask(R"({"cmd": "state"})")["balls"];
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_NEAR(balls[0]["x"].get<float>(), aimed, 0.01f);
}

// Touches pass through SDL's renderer on their way in (it rewrites them relative to its
// viewport); after a drawn frame they must land exactly where a mouse press at the same
// window point lands, on the bars' side of the view too.
TEST_F(GameWindowTest, ATouchLandsWhereAMousePressAtTheSamePointLands) {
  Open(1080, 960);
  Ask(R"({"cmd": "load_scene", "name": "MainGame"})");
  Ask(R"({"cmd": "frames", "n": 30})");
  Pointer& pointer = host->engine().System<Pointer>();
  const auto finger = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = static_cast<float>(x) / 1080;
    e.tfinger.y = static_cast<float>(y) / 960;
    Push(e);
    host->Frame();
  };
  for (const auto& [x, y] : {std::pair{405, 300}, std::pair{280, 900}, std::pair{800, 40}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    host->Frame();
    ASSERT_TRUE(pointer.held());
    const Vec2 byMouse = pointer.position();
    Mouse(SDL_MOUSEBUTTONUP, x, y);
    host->Frame();
    finger(SDL_FINGERDOWN, x, y);
    ASSERT_TRUE(pointer.held());
    EXPECT_NEAR(pointer.position().x, byMouse.x, 1.0f);
    EXPECT_NEAR(pointer.position().y, byMouse.y, 1.0f);
    finger(SDL_FINGERUP, x, y);
    EXPECT_FALSE(pointer.held());
  }
}

TEST_F(GameWindowTest, ResizingKeepsTheViewAtNineBySixteenAndTellsTheEngine) {
  Open();
  EXPECT_STREQ(SDL_GetWindowTitle(host->window()), "Zelvora");
  EXPECT_NE(SDL_GetWindowFlags(host->window()) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_EQ(host->letterbox().view(), (ViewRect{0, 0, 540, 960}));
  SDL_SetWindowSize(host->window(), 800, 800);
  host->Frame();
  EXPECT_EQ(host->letterbox().view(), (ViewRect{175, 0, 450, 800}));
  const Screen& screen = host->engine().System<Screen>();
  EXPECT_EQ(screen.width(), 450);
  EXPECT_EQ(screen.height(), 800);
  // A relaunched engine gets the view's size before its first scene.
  Ask(R"({"cmd": "relaunch"})");
  EXPECT_EQ(host->engine().System<Screen>().width(), 450);
}

TEST_F(GameWindowTest, F12WritesAScreenshotIntoTheDataFolderAndEscapeQuits) {
  Open();
  host->StepFrames(2);
  Key(SDLK_F12);
  EXPECT_TRUE(host->Frame());
  const Picture shot = Picture::Load(folder / "screenshot-001.png");
  EXPECT_EQ(shot.width, 540);
  EXPECT_EQ(shot.height, 960);
  // A link planted under the next name, to a file that does not exist yet, outside: passed over.
  const std::filesystem::path outside = folder.path() + ".outside.png";
  std::filesystem::create_symlink(outside, folder / "screenshot-002.png");
  Key(SDLK_F12);
  host->Frame();
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "screenshot-002.png"));
  EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing is written through the link";
  EXPECT_EQ(Picture::Load(folder / "screenshot-003.png").width, 540);

  Key(SDLK_ESCAPE);
  EXPECT_FALSE(host->Frame());
  EXPECT_TRUE(host->quitRequested());
}

TEST_F(GameWindowTest, ClosingTheWindowQuitsAndRunStopsThere) {
  Open();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(host->Run(), 0);
  EXPECT_EQ(host->framesShown(), 0);
}

// ---- the binary ----

using Outcome = testing::ProcessOutcome;

// The binary (or `program`, e.g. a wrapper that starts it) with the data and temporary folders
// in `folder`; an empty value in `set` removes that variable.
Outcome Zelvora(const ScratchFolder& folder, std::vector<std::string> args,
                const std::map<std::string, std::string>& set, const std::string& program = ZELVORA_BINARY) {
  std::map<std::string, std::string> env = {{"XDG_DATA_HOME", folder / "xdg"}, {"TMPDIR", folder.path()}};
  std::vector<std::string> unset;
  for (const auto& [k, v] : set) {
    if (v.empty())
      unset.push_back(k);
    else
      env[k] = v;
  }
  args.insert(args.begin(), program);
  return testing::RunProcess(folder.path(), std::move(args), "", env, unset);
}

const std::map<std::string, std::string> kOffscreen = {
    {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_RENDER_DRIVER", "software"}, {"SDL_AUDIODRIVER", "dummy"}};

// Driver requests one a line, as a script file or the driver's standard input holds them.
std::string Script(std::initializer_list<const char*> requests) {
  std::string lines;
  for (const char* request : requests) (lines += request) += '\n';
  return lines;
}

constexpr const char* kNoAppOpenAd =
    R"({"cmd": "ads", "network": "second", "unit": "appopen", "action": "nofill"})";
// A press at (2, 3) held for 20 frames and let go: one ball dropped there.
const std::string kDrop =
    Script({R"({"cmd": "pointer", "phase": "down", "x": 2, "y": 3})", R"({"cmd": "frames", "n": 20})",
            R"({"cmd": "pointer", "phase": "up", "x": 2, "y": 3})"});

TEST(ZelvoraWindowTest, TheWindowOpensRendersOneHundredTwentyFramesAndClosesCleanly) {
  ScratchFolder folder;
  const Outcome run = Zelvora(folder, {"--frames", "120"}, kOffscreen);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* complaint : {"no display", "no font", "no audio", "no text", "headless demo"})
    EXPECT_EQ(run.err.find(complaint), std::string::npos) << run.err;
}

TEST(ZelvoraWindowTest, UnderXvfbTooWhenItIsInstalled) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  ScratchFolder folder;
  // All in software, the window's framebuffer too: SDL would otherwise put it on OpenGL,
  // whose software driver (Mesa's, JIT code unloaded before the leak check) leaves
  // allocations that no library name can suppress.
  const std::map<std::string, std::string> x11 = {{"SDL_VIDEODRIVER", "x11"},
                                                  {"SDL_RENDER_DRIVER", "software"},
                                                  {"SDL_FRAMEBUFFER_ACCELERATION", "0"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
  const Outcome run = Zelvora(folder, {"-a", ZELVORA_BINARY, "--frames", "120"}, x11, "xvfb-run");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ZelvoraWindowTest, QuittingTheWindowKeepsTheRunForTheNextLaunch) {
  ScratchFolder folder;
  folder.Write("drop.jsonl", Script({kNoAppOpenAd, R"({"cmd": "seconds", "s": 5})"}) + kDrop);
  const std::string data = folder / "data";
  // The script, then ten frames of play, then the window ends as a quit does: mid-fall, before
  // any settled save.
  const Outcome play =
      Zelvora(folder, {"--data-dir", data, "--script", folder / "drop.jsonl", "--frames", "10"}, kOffscreen);
  ASSERT_EQ(play.exitCode, 0) << play.err;
  const Outcome next =
      testing::RunProcess(folder.path(), {ZELVORA_BINARY, "--headless", "--drive", "--data-dir", data},
                          Script({kNoAppOpenAd, R"({"cmd": "seconds", "s": 5})", R"({"cmd": "state"})"}), {});
  ASSERT_EQ(next.exitCode, 0) << next.err;
  const json state = json::parse(next.lines().at(2));
  EXPECT_TRUE(state.at("resumed").get<bool>()) << state.dump();
  EXPECT_EQ(state.at("balls").size(), 1u) << state.dump();
}

TEST(ZelvoraWindowTest, ScreenshotModeNeedsNoDisplayAndGivesTheSamePictureForTheSameScript) {
  ScratchFolder folder;
  folder.Write("drop.jsonl", Script({R"({"cmd": "load_scene", "name": "MainGame"})",
                                     R"({"cmd": "spawn", "tier": 64, "x": 1, "y": -5})"}) +
                                 kDrop);
  // No video driver named: screenshot mode picks the offscreen one itself.
  const std::map<std::string, std::string> noDisplay = {{"DISPLAY", ""},
                                                        {"WAYLAND_DISPLAY", ""},
                                                        {"SDL_VIDEODRIVER", ""},
                                                        {"SDL_RENDER_DRIVER", ""},
                                                        {"SDL_AUDIODRIVER", ""}};
  std::vector<std::string> pixels;
  for (const char* name : {"a.png", "b.png"}) {
    const std::vector<std::string> args = {"--screenshot", folder / name, "--frames",
                                           "30",           "--script",    folder / "drop.jsonl"};
    const Outcome run = Zelvora(folder, args, noDisplay);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5) << "one answer per request:\n" << run.out;
    const Picture p = Picture::Load(folder / name);
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);
    pixels.emplace_back(p.rgba.begin(), p.rgba.end());
  }
  EXPECT_EQ(pixels[0], pixels[1]);

  const Outcome missing =
      Zelvora(folder, {"--screenshot", folder / "c.png", "--script", folder / "none.jsonl"}, noDisplay);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("none.jsonl"), std::string::npos) << missing.err;
}

TEST(ZelvoraWindowTest, IconModeDrawsTheTopBallWithItsNumberOnTheFieldsBackgroundWithoutADisplay) {
  ScratchFolder folder;
  const std::map<std::string, std::string> noDisplay = {
      {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  const Tier& top = kTiers.back();
  const palette::BallColours& colours = palette::ColoursOf(top);
  for (const int size : {48, 192}) {
    SCOPED_TRACE(size);
    const std::string png = folder / ("icon" + std::to_string(size) + ".png");
    const Outcome run = Zelvora(folder, {"--icon", png, "--size", std::to_string(size)}, noDisplay);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Picture p = Picture::Load(png);
    ASSERT_EQ(p.width, size);
    ASSERT_EQ(p.height, size);
    const float s = static_cast<float>(size);
    EXPECT_TRUE(Near(p.At({1, 1}), Rgb(palette::kFieldBackground))) << Show(p.At({1, 1}));
    // Inside the disc, above its number, and its number's ink in the middle band.
    // (The disc's radius is 0.4 of the side; the probe is 0.3 of it above the centre.)
    const Color shaded = ShadeBall(colours.face, 0, 0.3f / 0.4f);
    EXPECT_TRUE(Near(p.At({s / 2, s * 0.8f}), Rgb(shaded), 3)) << Show(p.At({s / 2, s * 0.8f}));
    int ink = 0;
    for (float x = s * 0.25f; x < s * 0.75f; x += 1)
      ink += Near(p.At({x, s / 2}), Rgb(colours.label), 40) ? 1 : 0;
    EXPECT_GT(ink, size / 20) << "no number written on the ball";
  }
  EXPECT_EQ(Zelvora(folder, {"--icon", folder / "missing/i.png"}, noDisplay).exitCode, 1);
}

// A picture is written whole or not at all: to a new file renamed over the target, so a
// full disk or a file-size limit leaves the old file, and a device or folder is refused.
TEST(ZelvoraWindowTest, PngOutputsThatCannotBeWrittenWholeFailAndLeaveTheOldFile) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "a-folder");
  const std::string old = "the old picture";
  struct Case {
    const char* what;
    std::vector<std::string> args;  // {} stands for the output path
    bool sizeLimit;
  };
  const std::vector<Case> cases = {
      {"icon to a device", {"--icon", "/dev/full", "--size", "256"}, false},
      {"icon to a folder", {"--icon", folder / "a-folder", "--size", "256"}, false},
      {"icon over a size limit", {"--icon", "{}", "--size", "256"}, true},
      {"screenshot to a device", {"--screenshot", "/dev/full", "--frames", "1"}, false},
      {"screenshot over a size limit", {"--screenshot", "{}", "--frames", "1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("out.png", old);
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
      if (a == "{}") a = folder / "out.png";
    Outcome run;
    if (c.sizeLimit) {
      // At most 1 KiB per file; SIGXFSZ ignored, so that the write itself fails (EFBIG).
      args.insert(args.begin(), {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"", "sh", ZELVORA_BINARY});
      run = Zelvora(folder, args, kOffscreen, "/bin/sh");
    } else {
      run = Zelvora(folder, args, kOffscreen);
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // (Under the size limit the game's own saves fail too, each with its error line.)
    int failures = 0;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) failures += line.starts_with("zelvora: ") ? 1 : 0;
    EXPECT_EQ(failures, 1) << run.err;
    EXPECT_EQ(testing::ReadAll(folder / "out.png"), old);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a-folder"));
  }
}

TEST(ZelvoraWindowTest, WithoutADisplayPlainPlaySaysSoInOneLineAndRunsTheHeadlessDemo) {
  ScratchFolder folder;
  const Outcome run =
      Zelvora(folder, {},
              {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("zelvora: no display"), std::string::npos) << run.err;
  const auto line = run.err.substr(run.err.find("zelvora: no display"));
  EXPECT_NE(line.substr(0, line.find('\n')).find("headless demo"), std::string::npos) << line;
  EXPECT_NE(run.out.find("bot: 1 runs"), std::string::npos) << run.out;
}

TEST(ZelvoraWindowTest, WindowOptionsThatCannotWorkGiveOneLineAndCodeTwo) {
  ScratchFolder folder;
  const std::vector<std::vector<std::string>> cases = {
      {"--frames", "-1"},
      {"--frames", "many"},
      {"--screenshot", ""},
      {"--screenshot", "a.png", "--drive"},
      {"--script", "s.jsonl", "--headless"},
      {"--frames", "5", "--drive"},
      {"--record", "r.jsonl", "--headless"},
      {"--record", "r.jsonl", "--script", "s.jsonl"},
      {"--screen", "540x0", "--headless"},
      {"--screen", "wide", "--headless"},
      {"--icon", ""},
      {"--icon", "i.png", "--seed", "3"},
      {"--size", "8", "--icon", "i.png"},
      {"--size", "64"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Outcome run = Zelvora(folder, args, kOffscreen);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace zv
