// Window and screenshot runs: the SDL host around the App's launch, the game's sounds and
// pictures handed to the backend, the script through the driver, and the session's recording.
#include "app/WindowRunner.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/commands/Commands.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/host/StopSignals.h"
#include "platform/present/Screen.h"
#include "platform/services/AtomicFile.h"
#include "scenes/GameSounds.h"

namespace zv {
namespace {

// How the game's interface pictures look, by sprite name; every other picture is a rectangle.
constexpr struct {
  const char* prefix;
  SceneRenderer::PictureShape shape;
} kPictures[] = {
    {"ball", SceneRenderer::PictureShape::Ball},          {"glow", SceneRenderer::PictureShape::Circle},
    {"button", SceneRenderer::PictureShape::RoundedRect}, {"card", SceneRenderer::PictureShape::RoundedRect},
    {"row", SceneRenderer::PictureShape::RoundedRect},    {"bar", SceneRenderer::PictureShape::RoundedRect},
};

WindowOptions WindowFor(const LaunchOptions& options, const std::string& dataDir, bool offscreen,
                        SessionRecorder* recorder, std::function<EdgeInsets()> insets) {
  WindowOptions w;
  w.keepScreenshot = WindowRunner::ScreenshotsIn(dataDir);
  w.insets = std::move(insets);
  if (options.screen) {
    w.width = options.screen->width;
    w.height = options.screen->height;
  }
  w.hidden = offscreen;
  // Offscreen runs are for pictures and tests, recorded ones for replays: every frame the
  // same length, so the same seed and inputs give the same game.
  w.fixedFrames = offscreen || recorder;
  w.frameDuration = options.frameDuration;
  w.clips = [](AudioClip& clip, int rate) { GameSounds::Make(clip, rate); };
  w.onFocus = [recorder](Engine& e, bool focused) {
    if (recorder) recorder->Focus(focused);
    e.System<AppLifecycle>().SetFocus(focused);
  };
  w.onPause = [recorder](Engine& e, bool paused) {
    if (recorder) recorder->Pause(paused);
    e.System<AppLifecycle>().SetPaused(paused);
  };
  if (recorder) {
    w.resizable = false;  // a replay has one screen size
    w.onPointer = [recorder](PointerPhase phase, Vec2 screen) { recorder->Pointer(phase, screen); };
    w.onFrame = [recorder](Engine& e) {
      const Screen& screen = e.System<Screen>();
      recorder->Frame(screen.width(), screen.height());
    };
  }
  return w;
}

// A recorded session needs a clock its replay can be given: the real time at start, unless
// the command line sets one.
LaunchOptions WithSessionClock(LaunchOptions options) {
  if (!options.recordPath.empty() && !options.clock) options.clock = LocalDateTime::SystemNow();
  return options;
}

std::unique_ptr<SessionRecorder> RecorderFor(const LaunchOptions& options, const std::string& dataDir) {
  if (options.recordPath.empty()) return nullptr;
  return std::make_unique<SessionRecorder>(options.recordPath, dataDir);
}

}  // namespace

std::function<std::optional<std::string>(std::string_view, std::string&)> WindowRunner::ScreenshotsIn(
    std::string dataDir) {
  return [dataDir = std::move(dataDir)](std::string_view png, std::string& error) {
    return AtomicFile::WriteNumbered(dataDir, "screenshot-", ".png", png, error);
  };
}

void WindowRunner::UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

WindowRunner::WindowRunner(const LaunchOptions& options, std::string dataDir, bool offscreen,
                           std::function<EdgeInsets()> insets)
    : options_(WithSessionClock(options)),
      recorder_(RecorderFor(options_, dataDir)),
      registry_(AppCommands()),
      app_(options_, dataDir),
      host_(app_.Launcher(registry_),
            WindowFor(options_, dataDir, offscreen, recorder_.get(), std::move(insets))) {
  for (const auto& p : kPictures) host_.renderer().SetPictureShape(p.prefix, p.shape);
  if (recorder_) {
    const Screen& screen = host_.engine().System<Screen>();
    recorder_->Begin(options_, screen.width(), screen.height());
    Log::Info("recording the session to " + recorder_->path());
  }
}

void WindowRunner::FinishRecording() {
  if (!recorder_) return;
  Driver driver(registry_, host_);
  recorder_->Finish("state " + driver.Answer(R"({"cmd": "state"})"));
}

bool WindowRunner::RunScript(std::ostream& answers) {
  if (options_.scriptPath.empty()) return true;
  // A regular file of bounded size only: a device (/dev/zero) or a FIFO would never end, and a
  // folder would read as an empty script.
  const AtomicFile::ReadResult script = AtomicFile::Read(options_.scriptPath, kMaxScriptBytes);
  if (script.status != AtomicFile::ReadStatus::Ok) {
    std::cerr << "zelvora: cannot read the script "
              << (script.error.empty() ? options_.scriptPath + ": no such file" : script.error) << '\n';
    return false;
  }
  std::istringstream in(script.bytes);
  Driver driver(registry_, host_);
  driver.Run(in, answers);
  quitByScript_ = driver.quitRequested();
  return true;
}

int WindowRunner::Play(std::ostream& answers) {
  if (!RunScript(answers)) return 1;
  if (!quitByScript_) {
    const int code = host_.Run(options_.frames);
    FinishRecording();
    if (code != 0) return code;
  }
  // Escape, the window's close and a script's quit: the app saves what it keeps.
  host_.engine().RaiseApplicationQuit();
  return 0;
}

int WindowRunner::Screenshot(std::ostream& answers) {
  if (!RunScript(answers)) return 1;
  host_.StepFrames(options_.frames.value_or(kScreenshotFrames));
  if (StopSignals::Requested()) {  // asked to stop, as at a script's quit: no picture, no failure
    std::cerr << "zelvora: stopped by a signal before the screenshot " << options_.screenshotPath << '\n';
    return 0;
  }
  std::string png, error;
  if (!host_.Picture(png, error) || !AtomicFile::WriteOutput(options_.screenshotPath, png, error)) {
    std::cerr << "zelvora: cannot write the screenshot " << options_.screenshotPath << ": " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace zv
