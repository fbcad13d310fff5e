// What the page keeps of the data folder, and how: the folder is an IndexedDB mount (IDBFS),
// copied out only on FS.syncfs, long after a save has answered; so every change is first
// recorded, synchronously, in the page's localStorage journal (one entry per file, its newest
// state), and replayed over the loaded folder at the next start. AtomicFile records each change
// through Module.zvJournal.record before making it, and asks Module.zvPersist for a sync.
#pragma once

namespace zv {

class SaveJournal {
 public:
  // Sets up the journal and the sync runner for `folder` (a path of the page's file system),
  // and Module.zvLoad, which TabLock calls once this tab owns the saves: it mounts and loads
  // the folder, replays the journal over it and calls zv_web_start. Nothing is recorded, synced
  // or loaded before that. Main thread, once per page, before TabLock::Claim.
  static void Open(const char* folder);
};

}  // namespace zv
