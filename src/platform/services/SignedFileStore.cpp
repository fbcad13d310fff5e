// Sealing the table into the signed file format and opening it again, refusing any change.
#include "platform/services/SignedFileStore.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace zv {
namespace {
constexpr std::string_view kMagic = "ZVSTORE 1 ";
constexpr std::string_view kMacTag = "HMAC-SHA256 ";
constexpr std::size_t kMacHex = 2 * crypto_auth_hmacsha256_BYTES;

using Mac = std::array<unsigned char, crypto_auth_hmacsha256_BYTES>;

Mac Sign(std::string_view header, std::string_view body, const StoreKey& key) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, key.bytes().data(), key.bytes().size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(header.data()), header.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(body.data()), body.size());
  Mac mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  sodium_memzero(&state, sizeof state);
  return mac;
}
}  // namespace

SignedFileStore::SignedFileStore(std::string path, StoreKey key)
    : SecurePrefs("SecurePrefs"), key_(std::move(key)), file_("SecurePrefs", std::move(path)) {
  if (sodium_init() < 0) std::abort();
  table_ =
      file_.Load([this](std::string_view bytes, std::string& reason) { return Open(bytes, *key_, reason); });
}

SignedFileStore::SignedFileStore(std::string path, const std::string& keyError)
    : SecurePrefs("SecurePrefs"), file_("SecurePrefs", std::move(path)) {
  if (file_.memoryOnly())
    Log::Info("SecurePrefs: no data folder is set; values are kept in memory only");
  else
    file_.Refuse(keyError);
}

// Without a key the file refuses the save before looking at the bytes.
bool SignedFileStore::Save() { return file_.Store(key_ ? Seal(table_, *key_) : std::string()); }
bool SignedFileStore::SaveSoon() { return file_.StoreLater(key_ ? Seal(table_, *key_) : std::string()); }

std::string SignedFileStore::Seal(const PrefTable& table, const StoreKey& key) {
  const std::string body = table.Encode();
  const std::string header = std::string(kMagic) + std::to_string(body.size()) + "\n";
  const Mac mac = Sign(header, body, key);
  char hex[kMacHex + 1];
  sodium_bin2hex(hex, sizeof hex, mac.data(), mac.size());
  std::string out;
  out.reserve(header.size() + kMacTag.size() + kMacHex + 1 + body.size());
  out += header;
  out += kMacTag;
  out += hex;
  out += '\n';
  out += body;
  return out;
}

std::optional<PrefTable> SignedFileStore::Open(std::string_view text, const StoreKey& key,
                                               std::string& reason) {
  const std::size_t end1 = text.find('\n');
  if (end1 == std::string_view::npos) {
    const bool startsLikeStore = kMagic.substr(0, std::min(text.size(), kMagic.size())) ==
                                 text.substr(0, std::min(text.size(), kMagic.size()));
    reason = startsLikeStore ? "the file is truncated (its first line is incomplete)"
                             : "the file is not a store file";
    return std::nullopt;
  }
  const std::string_view header = text.substr(0, end1 + 1);
  const std::string_view line1 = text.substr(0, end1);
  if (line1.substr(0, kMagic.size()) != kMagic) {
    reason = line1.substr(0, 8) == "ZVSTORE " ? "the file has an unknown format version"
                                              : "the file is not a store file";
    return std::nullopt;
  }
  std::size_t declared = 0;
  const std::string_view count = line1.substr(kMagic.size());
  const auto parsed = std::from_chars(count.data(), count.data() + count.size(), declared);
  if (count.empty() || parsed.ec != std::errc() || parsed.ptr != count.data() + count.size()) {
    reason = "the file's first line has no body length";
    return std::nullopt;
  }
  const std::size_t end2 = text.find('\n', end1 + 1);
  if (end2 == std::string_view::npos) {
    reason = "the file is truncated (its signature line is incomplete)";
    return std::nullopt;
  }
  const std::string_view line2 = text.substr(end1 + 1, end2 - end1 - 1);
  Mac stored{};
  std::size_t macBytes = 0;
  if (line2.size() != kMacTag.size() + kMacHex || line2.substr(0, kMacTag.size()) != kMacTag ||
      sodium_hex2bin(stored.data(), stored.size(), line2.data() + kMacTag.size(), kMacHex, nullptr, &macBytes,
                     nullptr) != 0 ||
      macBytes != stored.size()) {
    reason = "the file's signature line is malformed";
    return std::nullopt;
  }
  const std::string_view body = text.substr(end2 + 1);
  if (body.size() < declared) {
    reason = "the file is truncated (" + std::to_string(body.size()) + " of " + std::to_string(declared) +
             " body bytes)";
    return std::nullopt;
  }
  if (body.size() > declared) {
    reason = "the file has " + std::to_string(body.size() - declared) + " bytes after its body";
    return std::nullopt;
  }
  const Mac expected = Sign(header, body, key);
  if (sodium_memcmp(expected.data(), stored.data(), expected.size()) != 0) {
    reason = "the signature does not match (the file was edited, or signed with another key)";
    return std::nullopt;
  }
  return PrefTable::Decode(body, reason);
}

}  // namespace zv
