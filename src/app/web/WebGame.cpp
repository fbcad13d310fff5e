// Browser page glue: the IndexedDB mount, SDL's hints for a canvas, the browser's frame
// callback and the driver entry. Frame timings go to the page (Module.zvFrameDone), which
// measures time to first frame and frame times from them.
#include "app/web/WebGame.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/WindowRunner.h"
#include "app/web/TabLock.h"
#include "platform/headless/Driver.h"

// clang-format off
// (the page's JavaScript below keeps its own layout)
// The data folder on IndexedDB, with the journal of the changes that may not have reached it
// (platform/services/AtomicFile.cpp): one localStorage entry per file, "SEQ:CHECK:BASE64" (the
// file's newest bytes and their FNV-1a, 8 hex digits) or "SEQ:-" (removed); earlier builds wrote
// "SEQ:BASE64". Only the tab that owns the saves (app/web/TabLock.cpp) records, syncs or loads:
// zvLoad, once it owns them, loads the folder, replays the journal over it (each entry is its
// file's newest state; one that does not parse is dropped alone) and starts the game.
EM_JS(void, zv_web_storage, (const char* folder), {
  var dir = UTF8ToString(folder);
  var store = null;
  try {
    store = window.localStorage;
    store.getItem("zelvora");
  } catch (e) {
    store = null;
    console.warn("zelvora: no localStorage here (" + e + "); a save is safe only once IndexedDB has it");
  }
  var prefix = "zelvora.journal:";
  var check = function(bytes) {
    var h = 0x811c9dc5;
    for (var i = 0; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return ("0000000" + h.toString(16)).slice(-8);
  };
  var encode = function(bytes) {
    var text = "";
    for (var i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  };
  // (A RegExp from a string: the macro around this code takes no backslash outside one.)
  // (An old entry's empty bytes are taken for a cut one: no store writes an empty file.)
  var form = new RegExp("^([0-9]{1,15}):(?:(-)|([0-9a-f]{8}):([A-Za-z0-9+/]*={0,2})|([A-Za-z0-9+/]+={0,2}))$");
  // An entry's sequence number and bytes (null: removed), or null when it does not parse.
  var parse = function(value) {
    var m = form.exec(value || "");
    if (!m) return null;
    if (m[2]) return {seq: Number(m[1]), bytes: null};
    var text;
    try {
      text = atob(m[3] ? m[4] : m[5]);
    } catch (e) {
      return null;
    }
    var bytes = new Uint8Array(text.length);
    for (var k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
    return !m[3] || check(bytes) === m[3] ? {seq: Number(m[1]), bytes: bytes} : null;
  };
  var keys = function() {
    var out = [];
    for (var i = 0; store && i < store.length; i++)
      if (store.key(i).indexOf(prefix) === 0) out.push(store.key(i));
    return out;
  };
  var s, j = Module.zvJournal = {
    root: dir, owned: false, seq: 0,
    persisted: null,  // the answer to navigator.storage.persist(), asked at the first save
    asked: false, told: false,
    // Records `bytes` (null: removed) as the newest state of `path`, before the change is made.
    // → 0: recorded (or not a saved file), 1: refused for want of room, 2: refused, not ours.
    record: function(path, bytes) {
      if (path.indexOf(dir + "/") !== 0) return 0;
      if (!j.owned) return 2;
      if (store) {
        try {
          store.setItem(prefix + path, (j.seq + 1) + ":" + (bytes ? check(bytes) + ":" + encode(bytes) : "-"));
        } catch (e) {
          j.full("localStorage refused " + path + " (" + e.name + ")");
          return 1;
        }
        j.seq += 1;
      } else if (s.failed) {
        // No journal, and IndexedDB refused the last copy: nothing new is taken until it takes one.
        s.request();
        return 1;
      }
      j.askPersist();
      return 0;
    },
    // The storage is full: the page says so to the player, once.
    full: function(why) {
      if (j.told) return;
      j.told = true;
      console.warn("zelvora: the browser's storage is full: " + why);
      if (Module.zvStorageFull) Module.zvStorageFull();
    },
    askPersist: function() {
      if (j.asked || !navigator.storage || !navigator.storage.persist) return;
      j.asked = true;
      navigator.storage.persist().then(function(p) { j.persisted = !!p; },
                                       function() { j.persisted = false; });
    },
    // Drops the entries of changes up to `seq`, which the database now holds.
    forget: function(seq) {
      keys().forEach(function(key) {
        if (!(Number(store.getItem(key).split(":")[0]) > seq)) store.removeItem(key);
      });
    },
    // Writes every entry over the loaded folder. → how many were written.
    replay: function() {
      var replayed = 0;
      keys().forEach(function(key) {
        var path = key.slice(prefix.length), e = parse(store.getItem(key));
        if (!e) {
          console.error("zelvora: the journal's entry for " + path + " does not parse; skipped, the saved file is kept");
          store.removeItem(key);
          return;
        }
        j.seq = Math.max(j.seq, e.seq);
        if (path.indexOf(dir + "/") !== 0) return;
        try {
          if (!e.bytes) {
            if (FS.analyzePath(path).exists) FS.unlink(path);
          } else {
            var parts = path.split("/"), at = "";
            for (var i = 1; i < parts.length - 1; i++) {
              at += "/" + parts[i];
              if (!FS.analyzePath(at).exists) FS.mkdir(at);
            }
            FS.writeFile(path, e.bytes);
          }
          replayed += 1;
        } catch (x) {
          console.error("zelvora: cannot restore " + path + " from the journal: " + x);
        }
      });
      return replayed;
    },
  };
  // One sync runs at a time (two at once could land in the wrong order): a change during a
  // sync asks for another once it ends, so the last change always reaches the database, and
  // nothing waits. A finished sync drops the entries no newer than the last change before it.
  // Without a journal, a refused sync is the one copy lost: the page says so.
  // IDBFS reports a write the database refuses later (a full quota aborts the transaction) by
  // never calling back: a sync with no answer in kSyncWaitMs has failed, and a late answer is
  // ignored.
  var kSyncWaitMs = 10000;
  s = Module.zvPersist = {busy: false, again: false, failed: false, warned: false, idle: [], run: 0};
  s.request = function() {
    if (!j.owned) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    var upTo = j.seq, run = ++s.run;
    var timer = setTimeout(function() { ended("no answer from IndexedDB in " + kSyncWaitMs / 1000 + " s"); }, kSyncWaitMs);
    var ended = function(err) {
      if (run !== s.run || !s.busy) return;
      clearTimeout(timer);
      s.failed = !!err;
      if (err && !store) {
        console.error("zelvora: the saved data did not reach the browser's storage: " + err);
        j.full("IndexedDB refused the saved data (" + err + ")");
      } else if (err) {
        if (!s.warned) console.warn("zelvora: IndexedDB refused the saved data (" + err + "); the journal keeps it");
        s.warned = true;
      } else if (store) {
        j.forget(upTo);
      }
      s.busy = false;
      if (s.again && j.owned) s.request();
      else s.idle.splice(0).forEach(function(f) { f(); });
    };
    FS.syncfs(false, ended);
  };
  // Calls `f` once no sync is running.
  s.whenIdle = function(f) {
    if (s.busy) s.idle.push(f);
    else f();
  };
  Module.zvLoad = function() {
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function(err) {
      if (!j.owned) return;  // let go while loading: the other tab plays
      if (err) console.error("zelvora: cannot read the saved data (" + err + "); starting without it");
      if (j.replay()) s.request();
      _zv_web_start();
    });
  };
});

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
  zv_web_storage(kDataFolder);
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
  const double start = emscripten_get_now();
  const bool goOn = runner_->host().Frame();
  const double end = emscripten_get_now();
  zv_web_frame_done(start, end);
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
