// Which of the site's tabs (or windows) owns the saves: the one holding the Web Lock
// "zelvora.saves", as the desktop's copies share a folder through its lock file. Only the
// holder loads, records, syncs or plays; another tab says on its screen that the game is open
// elsewhere and offers to play here, which asks the holder (BroadcastChannel "zelvora.tabs")
// to save and let go, then waits for the lock and loads the folder and the journal afresh.
#pragma once

namespace zv {

class TabLock {
 public:
  // Asks for the lock once the page's storage is set up (WebGame::Open); returns at once.
  // The page learns the tab's state through Module.zvTabState(state): "owner" (the game
  // loads and plays), "elsewhere" (another tab holds it; Module.zvTab.playHere() asks for it),
  // "waiting" (asked), "unanswered" (asked, and no answer for a while), "released" (this
  // tab let another have it: its game has stopped; playHere reloads the page to ask back).
  // Module.zvTab.leave() lets go at once when the page is left (pagehide, after the game saved).
  // Main thread, once per page.
  static void Claim();
};

}  // namespace zv
