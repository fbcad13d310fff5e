// Window, renderer and mixer set-up, the frame, and the desktop loop.
#include "platform/sdl/SdlHost.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/StopSignals.h"
#include "platform/present/AudioSystem.h"
#include "platform/present/Pointer.h"
#include "platform/present/Screen.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/Screenshot.h"

namespace zv {
namespace {

constexpr double kLongestFrame = 0.25;
constexpr double kPacedFrame = 1.0 / 60.0;

double TickSeconds(Uint64 ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Adds the seconds since `since` to `total`, and restarts `since`.
void Lap(double& total, Uint64& since) {
  const Uint64 now = SDL_GetPerformanceCounter();
  total += TickSeconds(now - since);
  since = now;
}

// While a script plays, the game hears the script only: the player's pointer, the focus and
// minimising are left out (closing, Escape, F12 and resizing still work).
bool LeftOutDuringScript(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED: return true;
        default: return false;
      }
    default: return false;
  }
}

}  // namespace

SdlHost::Library::Library(bool onScreen) {
  // Left to itself SDL falls back to its offscreen driver when it finds no display, and the
  // window would open where nobody sees it. So, unless SDL_VIDEODRIVER names a driver, only
  // the drivers of real displays are tried; Wayland only where it can have a socket (without
  // XDG_RUNTIME_DIR it cannot, and its library says so on standard error).
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool displaysOnly = onScreen && !(requested && *requested);
  if (displaysOnly) {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, runtime && *runtime ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
  }
  // The game's own handlers (StopSignals) end it on SIGINT and SIGTERM, and SIGHUP too.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  const std::string reason = SDL_GetError();
  if (displaysOnly) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    SDL_Quit();
    throw WindowUnavailable(displaysOnly ? "no display (SDL finds no X11, Wayland or KMS/DRM display)"
                                         : "no display (SDL: " + reason + ")");
  }
  if (TTF_Init() != 0) Log::Error(std::string("no text: SDL_ttf does not start (") + TTF_GetError() + ")");
}

SdlHost::Library::~Library() {
  if (TTF_WasInit()) TTF_Quit();
  SDL_Quit();
  // Hints outlive SDL_Quit; the next window of this process starts from SDL's defaults.
  SDL_ResetHints();
}

SdlHost::SdlHost(AppLauncher launcher, WindowOptions options)
    : options_(std::move(options)), library_(!options_.hidden) {
  // The first click on a window that is not focused still reaches the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Where nothing reaches a screen, the window's pixels need no GPU behind them (and asking
  // for one loads EGL only to leak it at exit).
  const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (video == "offscreen" || video == "dummy") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options_.width, options_.height, flags));
  if (!window_) throw WindowUnavailable(std::string("cannot open a window (SDL: ") + SDL_GetError() + ")");
  SDL_SetWindowMinimumSize(window_.get(), 90, 160);
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_)
    throw WindowUnavailable(std::string("cannot draw in a window (SDL: ") + SDL_GetError() + ")");
  SDL_RendererInfo info;
  // The software renderer takes the vsync flag but does not wait for the display.
  vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::string(info.name) != "software";

  scene_ = std::make_unique<SceneRenderer>(
      renderer_.get(), TTF_WasInit() ? FontLocator::GameFont() : std::optional<FontFiles>());
  if (options_.sound) audio_ = std::make_unique<AudioOutput>(options_.clips);
  if (options_.onPointer) input_.SetObserver(options_.onPointer);
  FitView();

  // The engine learns the view's size before any scene exists: the walls are fitted once, to
  // what the camera sees when the scene is created.
  AppLauncher sized{[this, create = std::move(launcher.create)] {
                      std::unique_ptr<Engine> e = create();
                      TellScreen(*e);
                      return e;
                    },
                    std::move(launcher.start)};
  app_.emplace(std::move(sized));
}

SdlHost::~SdlHost() {
  app_.reset();
  if (audio_) audio_->Reset();
}

Vec2 SdlHost::WindowToDrawable() const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  return {static_cast<float>(letterbox_.drawableWidth()) / static_cast<float>(std::max(ww, 1)),
          static_cast<float>(letterbox_.drawableHeight()) / static_cast<float>(std::max(wh, 1))};
}

void SdlHost::FitView() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) SDL_GetWindowSize(window_.get(), &w, &h);
  const ViewRect before = letterbox_.view();
  const Rect safeBefore = safeArea_;
  letterbox_.Fit(w, h);
  safeArea_ = letterbox_.SafeArea(options_.insets ? options_.insets() : EdgeInsets{});
  if (app_ && (!(letterbox_.view() == before) || !(safeArea_ == safeBefore))) TellScreen(engine());
}

void SdlHost::TellScreen(Engine& e) const {
  Screen& screen = e.System<Screen>();
  screen.SetSize(letterbox_.view().w, letterbox_.view().h);
  screen.SetSafeArea(safeArea_);
  screen.SetPixelsPerPoint(WindowToDrawable().y);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_KEYDOWN:
      if (event.key.repeat) return;
      if (event.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
      if (event.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: FitView(); break;
        case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          if (!focused) input_.Cancel(engine().System<Pointer>());
          if (options_.onFocus) options_.onFocus(engine(), focused);
          break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: SetMinimised(true); break;
        case SDL_WINDOWEVENT_RESTORED:
          if (minimised_) SetMinimised(false);
          break;
        default: break;
      }
      return;
    default: input_.Handle(event, letterbox_, WindowToDrawable(), engine().System<Pointer>());
  }
}

void SdlHost::SetMinimised(bool minimised) {
  minimised_ = minimised;
  if (options_.onPause) options_.onPause(engine(), minimised);
}

void SdlHost::Draw() {
  scene_->Draw(engine(), letterbox_.view());
  scene_->ForgetShown();
}

void SdlHost::StepEngine(double dt) {
  Uint64 since = SDL_GetPerformanceCounter();
  engine().Step(dt);
  Lap(times_.step, since);
}

void SdlHost::FinishFrame() {
  Uint64 since = SDL_GetPerformanceCounter();
  if (audio_) audio_->Sync(engine().System<AudioSystem>());
  Lap(times_.sound, since);
  // A picture the same as the one on screen is neither drawn nor presented, unless the
  // window asked for its pixels again (uncovered, resized), a screenshot reads them, or the
  // options want every frame drawn.
  const bool mustDraw = screenshotRequested_ || exposed_ || !options_.keepUnchangedFrames;
  exposed_ = false;
  presented_ = scene_->Draw(engine(), letterbox_.view(), !mustDraw);
  Lap(times_.draw, since);
  if (!presented_) return;
  if (screenshotRequested_) {
    screenshotRequested_ = false;
    KeepScreenshot();
  }
  SDL_RenderPresent(renderer_.get());
  Lap(times_.present, since);
  ++framesDrawn_;
}

bool SdlHost::Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (StopSignals::Requested()) quit_ = true;  // as the window's close
  if (quit_) return false;
  const Uint64 now = SDL_GetPerformanceCounter();
  double dt = options_.frameDuration;
  if (!options_.fixedFrames && lastFrame_ != 0)
    dt = std::clamp(TickSeconds(now - lastFrame_), 0.0, kLongestFrame);
  lastFrame_ = now;
  if (options_.onFrame) options_.onFrame(engine());
  StepEngine(dt);
  FinishFrame();
  ++frames_;
  return !quit_;
}

void SdlHost::StepFrames(std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (StopSignals::Requested()) {
      quit_ = true;
      return;
    }
    if (!options_.hidden) {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        if (!LeftOutDuringScript(event)) HandleEvent(event);
      if (quit_) return;
    }
    StepEngine(options_.frameDuration);
    FinishFrame();
    ++frames_;
    if (!options_.hidden) Pace(start);
  }
}

void SdlHost::Pace(Uint64 start) const {
  // A minimised window has no vertical sync either, and a frame not presented waits for none.
  if (vsync_ && !minimised_ && presented_) return;
  const double rest = kPacedFrame - TickSeconds(SDL_GetPerformanceCounter() - start);
  if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
}

void SdlHost::Relaunch() {
  if (audio_) audio_->Reset();
  scene_->Reset();
  input_.Reset();
  app_->Relaunch();
}

int SdlHost::Run(std::optional<std::int64_t> maxFrames) {
  for (std::int64_t n = 0; !maxFrames || n < *maxFrames; ++n) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!Frame()) break;
    Pace(start);
  }
  return 0;
}

bool SdlHost::Picture(std::string& png, std::string& error) {
  Draw();
  return Screenshot::Encode(renderer_.get(), letterbox_.view(), png, error);
}

void SdlHost::KeepScreenshot() {
  if (!options_.keepScreenshot) return;
  std::string png, error;
  std::optional<std::string> path;
  if (Screenshot::Encode(renderer_.get(), letterbox_.view(), png, error))
    path = options_.keepScreenshot(png, error);
  if (path)
    Log::Info("screenshot saved to " + *path);
  else
    Log::Error("no screenshot: " + error);
}

}  // namespace zv
