// A store file written by hand, as the store's first file format signed it: the header, the
// HMAC-SHA-256 line, the body. For tests and fuzzers that must reach the reader behind the
// signature check with a body of their own.
#pragma once
#include <sodium.h>

#include <string>
#include <string_view>

#include "platform/services/StoreKey.h"

namespace zv::testing {

// `body` in a version-1 envelope signed with `key` (no key fingerprint).
inline std::string SignedVersionOne(std::string_view body, const StoreKey& key) {
  const std::string header = "ZVSTORE 1 " + std::to_string(body.size()) + "\n";
  const std::string message = header + std::string(body);
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key.bytes().data());
  char hex[2 * sizeof mac + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  return header + "HMAC-SHA256 " + hex + "\n" + std::string(body);
}

}  // namespace zv::testing
