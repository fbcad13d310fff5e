// Key parsing, generation and the per-install key file; key bytes are wiped after use.
#include "platform/services/StoreKey.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"

namespace zv {
namespace {
// Makes, parses and stores the signing key. LoadOrCreate reads the key file through FromHex or,
// when it is missing, writes a Random key out through ToHex. Temporary copies of the key are wiped
// along the way, and the destructor wipes each StoreKey's own bytes.
void InitSodium() {
  if (sodium_init() < 0) {
    std::fprintf(stderr, "fatal: libsodium cannot start\n");
    std::abort();
  }
}
}  // namespace

static_assert(StoreKey::kBytes == crypto_auth_hmacsha256_KEYBYTES);

StoreKey::~StoreKey() { sodium_memzero(bytes_.data(), bytes_.size()); }

std::optional<StoreKey> StoreKey::FromHex(std::string_view hex) {
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.front()))) hex.remove_prefix(1);
  while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
  // Counted after trimming, so the newline LoadOrCreate writes after the 64 digits does no harm.
  if (hex.size() != 2 * kBytes) return std::nullopt;
  Bytes bytes{};
  std::size_t written = 0;
  if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &written, nullptr) != 0 ||
      written != kBytes)
    return std::nullopt;
  StoreKey key(bytes);
  // `key` holds its own copy, so this local one must be wiped separately.
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

StoreKey StoreKey::Random() {
  InitSodium();
  Bytes bytes{};
  crypto_auth_hmacsha256_keygen(bytes.data());
  StoreKey key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

std::string StoreKey::ToHex() const {
  char hex[2 * kBytes + 1];
  sodium_bin2hex(hex, sizeof hex, bytes_.data(), bytes_.size());
  std::string out(hex);
  sodium_memzero(hex, sizeof hex);
  return out;
}

std::optional<StoreKey> StoreKey::LoadOrCreate(const std::string& path, std::string& error) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    AtomicFile::ReadResult read = AtomicFile::Read(path, kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Ok) {
      auto key = FromHex(read.bytes);
      sodium_memzero(read.bytes.data(), read.bytes.size());
      if (!key) {
        error = "the key file " + path + " does not hold 64 hexadecimal digits";
        return std::nullopt;
      }
      // The key must stay private even if the file was copied in with looser rights; but a
      // link's target or a file with other names is not the game's to change.
      std::string privateError;
      if (!AtomicFile::MakePrivate(path, privateError)) Log::Error("StoreKey: " + privateError);
      return key;
    }
    if (read.status == AtomicFile::ReadStatus::Failed) {
      error = read.error;
      return std::nullopt;
    }
    const StoreKey fresh = Random();
    std::string text = fresh.ToHex() + "\n";
    const auto created = AtomicFile::CreateNew(path, text, error, 0600);
    sodium_memzero(text.data(), text.size());
    if (created == AtomicFile::CreateStatus::Created) return fresh;
    if (created == AtomicFile::CreateStatus::Failed) return std::nullopt;
    // Another process created it meanwhile: use that one.
  }
  error = "the key file " + path + " cannot be read back";
  return std::nullopt;
}

}  // namespace zv
