// Choosing the store key and opening the shipped store in the engine's data folder.
#include "platform/services/SecureStore.h"

#include <cstdlib>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"

namespace zv {
namespace {
const char* kLabel = "SecurePrefs";

// The setting first; then the install's own key. Null, with the reason, when the data
// folder's key exists but cannot be read: a throwaway key would make the store unreadable.
std::optional<StoreKey> ResolveKey(const std::string& dataDir, std::string& error) {
  if (const char* setting = std::getenv(SecureStore::kKeyVariable); setting && *setting) {
    if (auto key = StoreKey::FromHex(setting)) return *key;
    Log::Error(std::string(kLabel) + ": " + SecureStore::kKeyVariable +
               " is not 64 hexadecimal digits; using the key of the data folder");
  }
  if (dataDir.empty()) return StoreKey::Random();
  return StoreKey::LoadOrCreate(dataDir + "/" + SecureStore::kKeyFileName, error);
}
}  // namespace

SecureStore::SecureStore(Engine& engine) : prefs_(OpenIn(engine.application().dataDir())) {}

std::unique_ptr<SecurePrefs> SecureStore::OpenIn(const std::string& dir) {
  if (!dir.empty()) {
    std::string error;
    if (!AtomicFile::EnsureFolder(dir, error)) Log::Error(std::string(kLabel) + ": " + error);
  }
  std::string path = dir.empty() ? std::string() : dir + "/" + kFileName;
  // Only a fresh install makes a key: a new key beside an existing store would lock its
  // values out for good, while this way putting the key back brings them back.
  const char* setting = std::getenv(kKeyVariable);
  std::string keyPath = dir + "/" + kKeyFileName;
  if (!(setting && StoreKey::FromHex(setting)) && !dir.empty() && !AtomicFile::Exists(keyPath) &&
      AtomicFile::Exists(path))
    return std::make_unique<SignedFileStore>(std::move(path), keyPath,
                                             "its key file " + keyPath + " is missing");
  std::string error;
  std::optional<StoreKey> key = ResolveKey(dir, error);
  if (!key) return std::make_unique<SignedFileStore>(std::move(path), error);
  return std::make_unique<SignedFileStore>(std::move(path), std::move(*key));
}

SecureStore::~SecureStore() = default;

}  // namespace zv
