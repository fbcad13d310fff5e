// Browser page glue: the IndexedDB mount, SDL's hints for a canvas, the browser's frame
// callback and the driver entry. Frame timings go to the page (Module.zvFrameDone), which
// measures time to first frame and frame times from them.
#include "app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/WindowRunner.h"
#include "platform/headless/Driver.h"

// The data folder on IndexedDB, loaded before the game starts; then the page's start.
EM_JS(void, zv_web_mount, (const char* folder), {
  var dir = UTF8ToString(folder);
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function(err) {
    if (err) console.error("zelvora: cannot read the saved data (" + err + "); starting without it");
    _zv_web_start();
  });
});

// Milliseconds (performance.now) at which a frame's work began and ended.
EM_JS(void, zv_web_frame_done, (double start, double end), {
  if (Module.zvFrameDone) Module.zvFrameDone(start, end);
});

// The page's safe-area insets (env(safe-area-inset-*), CSS pixels, measured by the page) in
// canvas pixels: top, right, bottom, left into out[0..3].
EM_JS(void, zv_web_insets, (int* out), {
  var inset = Module.zvInsets ? Module.zvInsets() : [0, 0, 0, 0];
  var ratio = window.devicePixelRatio || 1;
  for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = Math.round((inset[i] || 0) * ratio);
});

namespace zv {
namespace {

EdgeInsets PageInsets() {
  int edges[4] = {0, 0, 0, 0};
  zv_web_insets(edges);
  return {edges[0], edges[1], edges[2], edges[3]};
}

// What a desktop window does on these keys has no place in a page: Escape would end the game
// for good (a page cannot be quit) and F12 belongs to the browser. A hidden page is a
// minimised window to the game, as a phone's home button would make it.
int PageEvents(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) {
    const SDL_Keycode key = event->key.keysym.sym;
    return key != SDLK_ESCAPE && key != SDLK_F12;
  }
  if (event->type == SDL_WINDOWEVENT) {
    if (event->window.event == SDL_WINDOWEVENT_HIDDEN) event->window.event = SDL_WINDOWEVENT_MINIMIZED;
    else if (event->window.event == SDL_WINDOWEVENT_SHOWN) event->window.event = SDL_WINDOWEVENT_RESTORED;
  }
  return 1;
}

}  // namespace

WebGame::WebGame(LaunchOptions options) : options_(std::move(options)) {}

WebGame::~WebGame() = default;

void WebGame::Open() { zv_web_mount(kDataFolder); }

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
  driver_ = std::make_unique<Driver>(runner_->registry(), runner_->host());
  // 0 frames per second: the browser's animation frames (requestAnimationFrame).
  emscripten_set_main_loop_arg(&WebGame::FrameThunk, this, 0, false);
}

void WebGame::FrameThunk(void* self) { static_cast<WebGame*>(self)->Frame(); }

void WebGame::Frame() {
  const double start = emscripten_get_now();
  const bool goOn = runner_->host().Frame();
  const double end = emscripten_get_now();
  zv_web_frame_done(start, end);
  if (!goOn) emscripten_cancel_main_loop();
}

std::string WebGame::Request(std::string_view line) {
  if (!driver_) return R"({"ok":false,"error":"the game has not started"})";
  return driver_->Answer(line);
}

}  // namespace zv
