// The engine's tamper-resistant store, as an engine system: game code reaches it with
// SecureStore::Of(Engine::Current()), never through a global.
//
// On first use it opens "secure.store" in the application's data folder, signed with
// the key of the environment variable ZELVORA_STORE_KEY (64 hexadecimal digits) or,
// when that is not set, with the per-install key kept in "store.key" beside it (made
// once, mode 0600). A key file that exists but cannot be read stops the store: the store
// file is left alone, values read as missing and saves fail, so that a later launch with
// the key readable again finds everything. Without a data folder the values live in memory
// only.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/SecurePrefs.h"

namespace zv {

class SecureStore final : public EngineSystem {
 public:
  static constexpr const char* kKeyVariable = "ZELVORA_STORE_KEY";
  static constexpr const char* kFileName = "secure.store";
  static constexpr const char* kKeyFileName = "store.key";

  // Opens the shipped store; loading happens here, once per engine.
  explicit SecureStore(Engine& engine);
  // The shipped store of data folder `dataDir` as the engine opens it (folder and key file
  // made when missing; an empty `dataDir`: memory only), for reading it before any engine
  // exists. The caller owns it; no engine may have the same store open.
  static std::unique_ptr<SecurePrefs> OpenIn(const std::string& dataDir);
  ~SecureStore() override;

  // The engine's store (created on first use). Owned by the engine; main thread only.
  static SecurePrefs& Of(Engine& engine) { return engine.System<SecureStore>().prefs(); }
  SecurePrefs& prefs() { return *prefs_; }
  // Puts another implementation behind the seam (a platform keystore, a test double).
  void Replace(std::unique_ptr<SecurePrefs> prefs) { prefs_ = std::move(prefs); }

 private:
  std::unique_ptr<SecurePrefs> prefs_;
};

}  // namespace zv
