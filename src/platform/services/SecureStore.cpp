// Choosing the store key and opening the shipped store in the engine's data folder.
#include "platform/services/SecureStore.h"

#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"

namespace zv {
namespace {
const char* kLabel = "SecurePrefs";

// The setting first; then the install's own key. A key the store cannot have leaves
// a random one for this run, so the game goes on (its values will not verify later).
StoreKey ResolveKey(const std::string& dataDir) {
  if (const char* setting = std::getenv(SecureStore::kKeyVariable); setting && *setting) {
    if (auto key = StoreKey::FromHex(setting)) return *key;
    Log::Error(std::string(kLabel) + ": " + SecureStore::kKeyVariable +
               " is not 64 hexadecimal digits; using the key of the data folder");
  }
  if (dataDir.empty()) return StoreKey::Random();
  std::string error;
  if (auto key = StoreKey::LoadOrCreate(dataDir + "/" + SecureStore::kKeyFileName, error)) return *key;
  Log::Error(std::string(kLabel) + ": " + error + "; values signed with it cannot be verified");
  return StoreKey::Random();
}
}  // namespace

SecureStore::SecureStore(Engine& engine) : prefs_(OpenIn(engine.application().dataDir())) {}

std::unique_ptr<SecurePrefs> SecureStore::OpenIn(const std::string& dir) {
  if (!dir.empty()) {
    std::string error;
    if (!AtomicFile::EnsureFolder(dir, error)) Log::Error(std::string(kLabel) + ": " + error);
  }
  StoreKey key = ResolveKey(dir);
  return std::make_unique<SignedFileStore>(dir.empty() ? std::string() : dir + "/" + kFileName, std::move(key));
}

SecureStore::~SecureStore() = default;

}  // namespace zv
