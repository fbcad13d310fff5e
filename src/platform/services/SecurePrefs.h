// The seam of the tamper-resistant preference store: the typed API of KeyedPrefs over a
// file that the game can tell apart from an edited one. The shipped implementation is
// SignedFileStore; game code reaches the engine's store through SecureStore::Of.
#pragma once
#include "platform/services/KeyedPrefs.h"

namespace zv {

class SecurePrefs : public KeyedPrefs {
 public:
  using KeyedPrefs::KeyedPrefs;
};

}  // namespace zv
