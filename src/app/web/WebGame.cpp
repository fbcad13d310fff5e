// Browser page glue: the saves (SaveJournal, owned through TabLock), SDL's hints for a canvas,
// the page's life (hidden, left, shown), the browser's frame callback and the driver entry.
// Frame timings go to the page (Module.zvFrameDone), which measures time to first frame and
// frame times from them.
#include "app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/WindowRunner.h"
#include "app/web/SaveJournal.h"
#include "app/web/TabLock.h"
#include "platform/headless/Driver.h"
#include "platform/physics/PhysicsWorld.h"

// clang-format off
// (the page's JavaScript below keeps its own layout)
// A phone's page life: the game pauses as soon as the page is hidden or left (visibilitychange,
// pagehide: the browser runs no frames for it then, so this cannot wait for one), which is when
// the game saves what it keeps, and resumes when it shows again; the sound stops meanwhile. A
// tab that let another one have the saves stays as it is. Browsers start sound only after a
// gesture of the player's, and take a touch as one only when it ends: the sound is resumed on
// the first touch's end (or click, or key).
EM_JS(void, zv_web_watch_page, (), {
  var audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
  var ours = function() { return !Module.zvTab || Module.zvTab.state === "owner"; };
  var wasRunning = false;
  var hidden = false;
  var show = function(visible) {
    if (!ours() || visible === !hidden) return;
    hidden = !visible;
    var ctx = audio();
    if (hidden) {
      wasRunning = !!ctx && ctx.state === "running";
      if (wasRunning) ctx.suspend();
    } else if (ctx && wasRunning) {
      ctx.resume();
    }
    _zv_web_visibility(hidden ? 1 : 0);
  };
  document.addEventListener("visibilitychange", function() { show(!document.hidden); });
  window.addEventListener("pagehide", function() {
    show(false);
    if (Module.zvTab && Module.zvTab.leave) Module.zvTab.leave();
  });
  window.addEventListener("pageshow", function() { if (!document.hidden) show(true); });
  var gestures = ["touchend", "pointerup", "mousedown", "keydown"];
  var start = function() {
    var ctx = audio();
    if (!ctx || document.hidden || !ours()) return;
    if (ctx.state === "suspended") ctx.resume();
    if (ctx.state !== "closed")
      gestures.forEach(function(g) { document.removeEventListener(g, start, true); });
  };
  gestures.forEach(function(g) { document.addEventListener(g, start, true); });
});

// Milliseconds (performance.now) at which a frame's work began and ended, whether it drew a
// new picture, and the milliseconds of its parts so far (the engine's step, of that the
// physics, following the sound, the drawing calls, of those the text pictures made, and
// presenting), totals since the start.
EM_JS(void, zv_web_frame_done, (double start, double end, int drawn, const double* parts), {
  var totals = Module.zvParts || (Module.zvParts = new Float64Array(6));
  totals.set(HEAPF64.subarray(parts >> 3, (parts >> 3) + 6));
  if (Module.zvFrameDone) Module.zvFrameDone(start, end, !!drawn, totals);
});

// The page's safe-area insets (env(safe-area-inset-*), CSS pixels, measured by the page) in
// canvas pixels: top, right, bottom, left into out[0..3].
EM_JS(void, zv_web_insets, (int* out), {
  var inset = Module.zvInsets ? Module.zvInsets() : [0, 0, 0, 0];
  var ratio = window.devicePixelRatio || 1;
  for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = Math.round((inset[i] || 0) * ratio);
});

// clang-format on

namespace zv {
namespace {

EdgeInsets PageInsets() {
  int edges[4] = {0, 0, 0, 0};
  zv_web_insets(edges);
  return {edges[0], edges[1], edges[2], edges[3]};
}

// What a desktop window does on these keys has no place in a page: Escape would end the game
// for good (a page cannot be quit) and F12 belongs to the browser. SDL's hidden and shown
// events arrive only with the next frame, after the page is back: the page's own
// visibility handler pauses the game instead (zv_web_watch_page).
int PageEvents(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
    const SDL_Keycode key = event->key.keysym.sym;
    return key != SDLK_ESCAPE && key != SDLK_F12;
  }
  if (event->type == SDL_WINDOWEVENT)
    return event->window.event != SDL_WINDOWEVENT_HIDDEN && event->window.event != SDL_WINDOWEVENT_SHOWN;
  return 1;
}

}  // namespace

WebGame::WebGame(LaunchOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() = default;

void WebGame::Open() {
  SaveJournal::Open(kDataFolder);
  TabLock::Claim();
}

void WebGame::Start() {
  try {
    data_.emplace(DataFolder::At(kDataFolder));
    // Only Emscripten's own video driver works in a page; keys only while the canvas has focus,
    // so the page's other keys stay the browser's.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    runner_ = std::make_unique<WindowRunner>(options_, data_->path(), false, &PageInsets);
  } catch (const std::exception& e) {  // DataFolderError, WindowUnavailable
    std::cerr << "zelvora: " << e.what() << '\n';
    return;
  }
  SDL_RendererInfo renderer;
  if (SDL_GetRendererInfo(runner_->host().sdlRenderer(), &renderer) == 0)
    std::cout << "zelvora: drawing with SDL's " << renderer.name << " renderer" << std::endl;
  SDL_SetEventFilter(&PageEvents, nullptr);
  zv_web_watch_page();
  driver_ = std::make_unique<Driver>(runner_->registry(), runner_->host());
  // 0 frames per second: the browser's animation frames (requestAnimationFrame).
  emscripten_set_main_loop_arg(&WebGame::FrameThunk, this, 0, false);
}

void WebGame::FrameThunk(void* self) { static_cast<WebGame*>(self)->Frame(); }

void WebGame::Frame() {
  SdlHost& host = runner_->host();
  const double start = emscripten_get_now();
  const std::int64_t drawn = host.framesDrawn();
  const bool goOn = host.Frame();
  const double end = emscripten_get_now();
  const SdlHost::FrameTimes& t = host.frameTimes();
  const PhysicsWorld* physics = host.engine().FindSystem<PhysicsWorld>();
  const double parts[6] = {t.step * 1e3, physics ? physics->stepSeconds() * 1e3 : 0,   t.sound * 1e3,
                           t.draw * 1e3, host.renderer().text().renderSeconds() * 1e3, t.present * 1e3};
  zv_web_frame_done(start, end, host.framesDrawn() != drawn, parts);
  if (!goOn) emscripten_cancel_main_loop();
}

void WebGame::PageVisible(bool visible) {
  if (!runner_ || released_ || visible == !hidden_) return;
  hidden_ = !visible;
  runner_->host().SetMinimised(hidden_);
}

void WebGame::LetGo() {
  if (!runner_ || released_) return;
  PageVisible(false);
  released_ = true;
  emscripten_pause_main_loop();
}

std::string WebGame::Request(std::string_view line) {
  if (!driver_) return R"({"ok":false,"error":"the game has not started"})";
  return driver_->Answer(line);
}

}  // namespace zv
