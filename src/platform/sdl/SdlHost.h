// The window backend: an SDL2 window with the game view over all of it (never wider than
// 9:16: a wider window gets bars in the game's background colour), the renderer,
// the pointer from mouse and touch, and sound through SDL2_mixer, around the running engine.
//
// The loop belongs to the platform: Frame() is one whole frame (events, one engine step,
// drawing, sound, present) and never waits for anything but the display's vertical sync, so
// a browser build can call it from its own main loop; Run() is the desktop's loop around it.
// The engine is launched, relaunched and owned exactly as the headless backend does it (a
// LaunchedApp of the same AppLauncher recipe); the screen size the engine sees is the game
// view's, set before the first scene is created and whenever the window's size changes.
//
// As a DriverHost it runs scripted frames of a fixed duration, drawn and heard like any other.
// Main thread only; one at a time per process (SDL is process-wide).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/host/AppLauncher.h"
#include "platform/host/DriverHost.h"
#include "platform/host/LaunchedApp.h"
#include "platform/present/Pointer.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PointerInput.h"
#include "platform/sdl/SceneRenderer.h"

namespace zv {

// No window can be made here; what() says what is missing, on one line.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Zelvora";
  // Window size in screen coordinates at start; the player may resize it.
  int width = 540;
  int height = 960;
  // A window that is never shown but still draws (screenshots, tests).
  bool hidden = false;
  bool sound = true;
  // Unscaled seconds of every frame StepFrames runs; also of every window frame when
  // `fixedFrames` is set, for repeatable runs. Otherwise window frames last as long as they
  // really took (at most a quarter second).
  double frameDuration = 1.0 / 60.0;
  bool fixedFrames = false;
  // Makes the samples of clips that have none (see AudioOutput).
  AudioOutput::ClipMaker clips;
  // Called between frames when the window gains or loses the keyboard focus, and when it is
  // minimised (paused) or brought back.
  std::function<void(Engine&, bool hasFocus)> onFocus;
  std::function<void(Engine&, bool paused)> onPause;
  // For recording a session: told of every change of the pointer the window hands the engine
  // (screen pixels, as Pointer::SetRaw takes them), and at the start of every engine step of
  // a window frame (not of StepFrames), after that frame's input.
  std::function<void(PointerPhase, Vec2 screen)> onPointer;
  std::function<void(Engine&)> onFrame;
  // Keeps F12's picture (PNG bytes): returns where it went, or null with the reason in
  // `error`. Unset: F12 does nothing.
  std::function<std::optional<std::string>(std::string_view png, std::string& error)> keepScreenshot;
  // Whether the player may resize the window.
  bool resizable = true;
  // A frame whose picture is the one already on screen is neither drawn nor presented
  // (false: every frame is, as a benchmark of the drawing wants).
  bool keepUnchangedFrames = true;
  // Where the device covers the window's edges (drawable pixels), asked whenever the view is
  // fitted: the game's safe area is the view without them. None: the whole view is safe.
  std::function<EdgeInsets()> insets;
};

class SdlHost final : public DriverHost {
 public:
  // Opens the window and launches the app. Throws WindowUnavailable when SDL finds no display
  // or cannot make a window or renderer. A missing font or audio device is not fatal: one
  // error line each, and the game goes on without text or sound.
  SdlHost(AppLauncher launcher, WindowOptions options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  Engine& engine() override { return app_->engine(); }
  double frameDuration() const override { return options_.frameDuration; }
  // Scripted frames. In a window on screen they run at game speed and the window stays
  // responsive (closing it skips the frames left); the player's pointer, focus and
  // minimising do not reach the game meanwhile.
  void StepFrames(std::int64_t count) override;
  void Relaunch() override;

  // One frame; false once the player has asked to quit (window closed, Escape).
  bool Frame();
  // Frames until the player quits or `maxFrames` have run, paced by vertical sync (or, where
  // the renderer has none, to 60 per second). Returns the exit code (0).
  int Run(std::optional<std::int64_t> maxFrames = std::nullopt);
  bool quitRequested() const { return quit_; }
  // The window goes to the background (minimised; a hidden page) or comes back: the game is
  // paused or resumed, as the window's own events do it. Between frames; also while no
  // frames run (a hidden page gets none).
  void SetMinimised(bool minimised);

  // Draws the current state and encodes the game view into `png` as a PNG of the view's size.
  // False, with the reason in `error`, when it cannot.
  bool Picture(std::string& png, std::string& error);
  // Draws the current state into the back buffer without stepping (benchmarks).
  void Draw();

  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* sdlRenderer() const { return renderer_.get(); }
  SceneRenderer& renderer() { return *scene_; }
  // Null when sound is off.
  AudioOutput* audio() const { return audio_.get(); }
  const Letterbox& letterbox() const { return letterbox_; }
  bool vsync() const { return vsync_; }
  // Frames run, and of them the frames drawn and presented (a frame whose picture is the one
  // already on screen is not).
  std::int64_t framesShown() const { return frames_; }
  std::int64_t framesDrawn() const { return framesDrawn_; }
  // Wall-clock seconds the frames so far spent in each part (profiling: where the time goes).
  struct FrameTimes {
    double step = 0;     // the engine's step: game logic and physics
    double sound = 0;    // following the voices
    double draw = 0;     // the drawing calls (text pictures made included)
    double present = 0;  // SDL_RenderPresent
  };
  const FrameTimes& frameTimes() const { return times_; }

 private:
  struct Library {
    // `onScreen`: only a driver that shows windows on a display will do (see the .cpp).
    explicit Library(bool onScreen);
    ~Library();
  };
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };

  void HandleEvent(const SDL_Event& event);
  // Fits the view to the drawable size, and tells the engine when the view's size or its
  // safe area changed.
  void FitView();
  // The view's size and safe area, to the engine's screen.
  void TellScreen(Engine& engine) const;
  Vec2 WindowToDrawable() const;
  void StepEngine(double dt);
  void FinishFrame();
  // Without vertical sync, stretches a frame begun at `start` to 1/60 s (between frames).
  void Pace(Uint64 start) const;
  void KeepScreenshot();

  WindowOptions options_;
  Library library_;
  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  bool vsync_ = false;
  Letterbox letterbox_;
  Rect safeArea_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<AudioOutput> audio_;
  PointerInput input_;
  bool quit_ = false;
  bool screenshotRequested_ = false;
  bool minimised_ = false;
  Uint64 lastFrame_ = 0;
  std::int64_t frames_ = 0, framesDrawn_ = 0;
  bool presented_ = true;
  FrameTimes times_;
  bool exposed_ = false;
  // Last, so the engine goes first, while the window, renderer and mixer still exist.
  std::optional<LaunchedApp> app_;
};

}  // namespace zv
