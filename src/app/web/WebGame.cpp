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
#include "platform/physics/PhysicsWorld.h"

// clang-format off
// (the page's JavaScript below keeps its own layout)
// The data folder on IndexedDB, loaded before the game starts, with the journal of the changes
// that may not have reached it (platform/services/AtomicFile.cpp) replayed over it: each entry
// is the file's newest state. A sync then takes them to the database. Then the page's start.
EM_JS(void, zv_web_mount, (const char* folder), {
  var dir = UTF8ToString(folder);
  var store = null;
  try {
    store = window.localStorage;
    store.getItem("zelvora");
  } catch (e) {
    store = null;
    console.warn("zelvora: no localStorage here (" + e + "); a save is safe only once IndexedDB has it");
  }
  var j = Module.zvJournal = {
    root: dir, store: store, prefix: "zelvora.journal:", seq: 0,
    entries: function() {
      var out = [];
      for (var i = 0; store && i < store.length; i++) {
        var key = store.key(i);
        if (key.indexOf(j.prefix) !== 0) continue;
        var value = store.getItem(key);
        var colon = value.indexOf(":");
        out.push({key: key, path: key.slice(j.prefix.length), seq: Number(value.slice(0, colon)),
                  data: value.slice(colon + 1)});
      }
      return out;
    },
    // Drops the entries of changes up to `seq`, which the database now holds.
    forget: function(seq) {
      j.entries().forEach(function(e) { if (!(e.seq > seq)) store.removeItem(e.key); });
    },
  };
  // One sync runs at a time (two at once could land in the wrong order): a change during a
  // sync asks for another once it ends, so the last change always reaches the database, and
  // nothing waits. A finished sync drops the entries no newer than the last change before it.
  var s = Module.zvPersist = {busy: false, again: false};
  s.request = function() {
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    var upTo = j.seq;
    FS.syncfs(false, function(err) {
      if (err) console.error("zelvora: the saved data did not reach the browser's storage: " + err);
      else if (store) j.forget(upTo);
      s.busy = false;
      if (s.again) s.request();
    });
  };
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function(err) {
    if (err) console.error("zelvora: cannot read the saved data (" + err + "); starting without it");
    var replayed = 0;
    j.entries().forEach(function(e) {
      j.seq = Math.max(j.seq, e.seq || 0);
      if (e.path.indexOf(dir + "/") !== 0) return;
      try {
        if (e.data === "-") {
          if (FS.analyzePath(e.path).exists) FS.unlink(e.path);
        } else {
          var parts = e.path.split("/"), at = "";
          for (var i = 1; i < parts.length - 1; i++) {
            at += "/" + parts[i];
            if (!FS.analyzePath(at).exists) FS.mkdir(at);
          }
          var text = atob(e.data), bytes = new Uint8Array(text.length);
          for (var k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
          FS.writeFile(e.path, bytes);
        }
        replayed += 1;
      } catch (x) {
        console.error("zelvora: cannot restore " + e.path + " from the journal: " + x);
      }
    });
    if (replayed) s.request();
    _zv_web_start();
  });
});

// A phone's page life: the game pauses as soon as the page is hidden (the browser runs no
// frames for it then, so this cannot wait for one) and resumes when it shows again; the sound
// stops meanwhile. Browsers start sound only after a gesture of the player's, and take a
// touch as one only when it ends: the sound is resumed on the first touch's end (or click,
// or key).
EM_JS(void, zv_web_watch_page, (), {
  var audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
  var wasRunning = false;
  document.addEventListener("visibilitychange", function() {
    var ctx = audio();
    if (document.hidden) {
      wasRunning = !!ctx && ctx.state === "running";
      if (wasRunning) ctx.suspend();
    } else if (ctx && wasRunning) {
      ctx.resume();
    }
    _zv_web_visibility(document.hidden ? 1 : 0);
  });
  var gestures = ["touchend", "pointerup", "mousedown", "keydown"];
  var start = function() {
    var ctx = audio();
    if (!ctx || document.hidden) return;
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
  if (!runner_ || visible == !hidden_) return;
  hidden_ = !visible;
  runner_->host().SetMinimised(hidden_);
}

std::string WebGame::Request(std::string_view line) {
  if (!driver_) return R"({"ok":false,"error":"the game has not started"})";
  return driver_->Answer(line);
}

}  // namespace zv
