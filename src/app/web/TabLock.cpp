// The saves' owner among the site's tabs: the Web Lock, the let-go message between tabs, and
// the tab's state for the page to show.
#include "app/web/TabLock.h"

#include <emscripten.h>

// clang-format off
// (the page's JavaScript below keeps its own layout)
// The lock is held for as long as the promise handed to the lock manager is pending; it is
// released only after the game's last save has been recorded and the last sync has ended, so
// the next owner loads everything. A reloaded holder lets go of its lock a moment after the new
// page starts, so a page looks a few times before it says the game is open elsewhere.
EM_JS(void, zv_tab_claim, (), {
  var j = Module.zvJournal;
  var name = "zelvora.saves", again = "zelvora.playHere";
  var t = Module.zvTab = {state: "", release: null, timer: 0};
  var say = function(state) {
    t.state = state;
    if (Module.zvTabState) Module.zvTabState(state);
  };
  var own = function() {
    clearTimeout(t.timer);
    j.owned = true;
    say("owner");
    Module.zvLoad();
  };
  // The game saves as when hidden and stops; from now on the journal refuses every change.
  var stop = function() {
    if (t.state !== "owner") return false;
    _zv_web_let_go();
    j.owned = false;
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "running") ctx.suspend();
    say("released");
    return true;
  };
  var locks = navigator.locks;
  if (!locks) {
    console.warn("zelvora: this browser cannot tell its tabs apart (no Web Locks); play in one tab only");
    own();
    return;
  }
  var hold = function() {
    return new Promise(function(release) {
      t.release = release;
      own();
    });
  };
  var lost = function(e) {
    if (stop()) console.error("zelvora: another page took the saves (" + e + ")");
  };
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("zelvora.tabs") : null;
  if (channel) channel.onmessage = function(m) {
    if (m.data === "let-go" && t.release && stop()) Module.zvPersist.whenIdle(function() { t.release(); });
  };
  // The page is going away (a reload, a closed tab): once the game has saved, the lock goes at
  // once rather than with the page, so that a reload finds it free. A page the browser brings
  // back from its cache has a stale game then: it starts afresh.
  t.leave = function() {
    if (t.state !== "owner" || !t.release) return;
    j.owned = false;
    t.state = "left";
    t.release();
  };
  window.addEventListener("pageshow", function(e) {
    if (e.persisted && t.state === "left") location.reload();
  });
  var ask = function() {
    say("waiting");
    if (channel) channel.postMessage("let-go");
    clearTimeout(t.timer);
    t.timer = setTimeout(function() { if (t.state === "waiting") say("unanswered"); }, 4000);
  };
  t.playHere = function() {
    if (t.state === "released") {
      // This page's game is stale: a fresh page asks for the saves at once and loads them.
      try { sessionStorage.setItem(again, "1"); } catch (e) {}
      location.reload();
    } else if (t.state === "elsewhere") {
      ask();
      locks.request(name, hold).catch(lost);
    } else if (t.state === "unanswered") {
      ask();
    }
  };
  var asked = false;
  try {
    asked = sessionStorage.getItem(again) === "1";
    sessionStorage.removeItem(again);
  } catch (e) {}
  var tries = asked ? 1 : 20;
  var look = function() {
    locks.request(name, {ifAvailable: true}, function(lock) {
      if (lock) return hold();
      if (--tries > 0) {
        setTimeout(look, 100);
        return undefined;
      }
      say("elsewhere");
      if (asked) t.playHere();
      return undefined;
    }).catch(lost);
  };
  look();
});
// clang-format on

namespace zv {

void TabLock::Claim() { zv_tab_claim(); }

}  // namespace zv
