// Window and screenshot runs: the SDL host around the App's launch, the game's sounds and
// pictures handed to the backend, and the script through the driver.
#include "app/WindowRunner.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/commands/Commands.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/headless/Driver.h"
#include "scenes/GameSounds.h"

namespace zv {
namespace {

// How the game's interface pictures look, by sprite name; every other picture is a rectangle.
constexpr struct {
  const char* prefix;
  SceneRenderer::PictureShape shape;
} kPictures[] = {
    {"ball", SceneRenderer::PictureShape::Circle},      {"glow", SceneRenderer::PictureShape::Circle},
    {"button", SceneRenderer::PictureShape::RoundedRect}, {"card", SceneRenderer::PictureShape::RoundedRect},
    {"row", SceneRenderer::PictureShape::RoundedRect},  {"bar", SceneRenderer::PictureShape::RoundedRect},
};

WindowOptions WindowFor(const LaunchOptions& options, bool offscreen) {
  WindowOptions w;
  w.hidden = offscreen;
  // Offscreen runs are for pictures and tests: every frame the same length, so the same
  // seed and script give the same picture.
  w.fixedFrames = offscreen;
  w.frameDuration = options.frameDuration;
  w.clips = [](AudioClip& clip, int rate) { GameSounds::Make(clip, rate); };
  w.onFocus = [](Engine& e, bool focused) { e.System<AppLifecycle>().SetFocus(focused); };
  w.onPause = [](Engine& e, bool paused) { e.System<AppLifecycle>().SetPaused(paused); };
  return w;
}

}  // namespace

void WindowRunner::UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

WindowRunner::WindowRunner(const LaunchOptions& options, std::string dataDir, bool offscreen)
    : options_(options),
      registry_(AppCommands()),
      app_(options, std::move(dataDir)),
      host_(app_.Launcher(registry_), WindowFor(options, offscreen)) {
  for (const auto& p : kPictures) host_.renderer().SetPictureShape(p.prefix, p.shape);
}

bool WindowRunner::RunScript(std::ostream& answers) {
  if (options_.scriptPath.empty()) return true;
  std::ifstream in(options_.scriptPath);
  if (!in) {
    std::cerr << "zelvora: cannot read the script " << options_.scriptPath << '\n';
    return false;
  }
  Driver driver(registry_, host_);
  driver.Run(in, answers);
  quitByScript_ = driver.quitRequested();
  return true;
}

int WindowRunner::Play(std::ostream& answers) {
  if (!RunScript(answers)) return 1;
  if (quitByScript_) return 0;
  return host_.Run(options_.frames);
}

int WindowRunner::Screenshot(std::ostream& answers) {
  if (!RunScript(answers)) return 1;
  host_.StepFrames(options_.frames.value_or(kScreenshotFrames));
  if (!host_.SaveScreenshot(options_.screenshotPath)) {
    std::cerr << "zelvora: cannot write the screenshot " << options_.screenshotPath << '\n';
    return 1;
  }
  return 0;
}

}  // namespace zv
