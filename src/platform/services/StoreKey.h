// The secret key that signs the tamper-resistant store. It comes from a setting (the
// hexadecimal text of an environment variable or configuration) or, when none is
// given, from a random per-install key file in the data folder (mode 0600). A key is
// never written to the log.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

class StoreKey {
 public:
  static constexpr std::size_t kBytes = 32;  // crypto_auth_hmacsha256_KEYBYTES
  // Largest key file read: the key is 64 digits and a newline; room for editors' additions.
  static constexpr std::size_t kMaxFileBytes = 4096;
  using Bytes = std::array<unsigned char, kBytes>;

  explicit StoreKey(const Bytes& bytes) : bytes_(bytes) {}
  StoreKey(const StoreKey&) = default;
  StoreKey& operator=(const StoreKey&) = default;
  ~StoreKey();

  // Exactly 64 hexadecimal digits (either case), surrounding white space ignored.
  static std::optional<StoreKey> FromHex(std::string_view hex);
  static StoreKey Random();
  // The key kept in `path`, created there with a fresh random key on first use (once,
  // atomically: of two processes creating it at once, both end with the same key). Only a
  // missing file is created. Null, with the reason in `error`, when the file cannot be read
  // or created, is not a regular file of at most kMaxFileBytes, or does not hold a key.
  static std::optional<StoreKey> LoadOrCreate(const std::string& path, std::string& error);

  const Bytes& bytes() const { return bytes_; }
  std::string ToHex() const;

 private:
  Bytes bytes_;
};

}  // namespace zv
