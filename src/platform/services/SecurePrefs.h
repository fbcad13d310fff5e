// The seam of the tamper-resistant preference store: the typed API of KeyedPrefs over a
// file that the game can tell apart from an edited one. The shipped implementation is
// SignedFileStore; game code reaches the engine's store through SecureStore::Of.
#pragma once
#include "platform/services/KeyedPrefs.h"

namespace zv {

class SecurePrefs : public KeyedPrefs {
 public:
  using KeyedPrefs::KeyedPrefs;

  // Why the values kept on this device cannot be opened with this install's key (they were
  // sealed with another key, or the key is gone), or "" when they can. While it is set,
  // every value reads as missing, nothing is saved, and the kept file is left untouched so
  // that the fitting key brings every value back; only StartOver gives it up. Main thread.
  virtual std::string lockedOut() const { return {}; }
  // Gives up the values lockedOut() names, on the player's explicit request: the kept file
  // is moved aside (never deleted), the store starts empty and saves again (with a new key
  // when there was none). False, with an error line, when it cannot; nothing changes then.
  virtual bool StartOver() { return false; }
};

}  // namespace zv
