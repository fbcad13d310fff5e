// The page's saved files: the IndexedDB mount of the data folder, the localStorage journal of
// every change that may not have reached it, and the one sync runner between them.
#include "app/web/SaveJournal.h"

#include <emscripten.h>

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
  // ignored. A sync can also fail for a file changed while it ran (IDBFS lists the folder, then
  // copies it): such a failure is tried again at once, a few times, before it counts.
  var kSyncWaitMs = 10000, kRetries = 3;
  s = Module.zvPersist = {busy: false, again: false, failed: false, warned: false, idle: [], run: 0, retries: 0};
  s.request = function() {
    if (!j.owned) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    s.again = false;
    var upTo = j.seq, run = ++s.run;
    var timer = setTimeout(function() {
      ended("no answer from IndexedDB in " + kSyncWaitMs / 1000 + " s", true);
    }, kSyncWaitMs);
    var ended = function(err, silent) {
      if (run !== s.run || !s.busy) return;
      clearTimeout(timer);
      var full = silent || (err && err.name === "QuotaExceededError");
      if (err && !full && s.retries < kRetries) {
        s.retries += 1;
        s.busy = false;
        s.request();
        return;
      }
      s.retries = 0;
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
// clang-format on

namespace zv {

void SaveJournal::Open(const char* folder) { zv_web_storage(folder); }

}  // namespace zv
