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
  using Bytes = std::array<unsigned char, kBytes>;

  explicit StoreKey(const Bytes& bytes) : bytes_(bytes) {}
  StoreKey(const StoreKey&) = default;
  StoreKey& operator=(const StoreKey&) = default;
  ~StoreKey();

  // Exactly 64 hexadecimal digits (either case), surrounding white space ignored.
  static std::optional<StoreKey> FromHex(std::string_view hex);
  static StoreKey Random();
  // The key kept in `path`, created there with a fresh random key on first use. Null,
  // with the reason in `error`, when the file cannot be read or created, or does not
  // hold a key.
  static std::optional<StoreKey> LoadOrCreate(const std::string& path, std::string& error);

  const Bytes& bytes() const { return bytes_; }
  std::string ToHex() const;

 private:
  Bytes bytes_;
};

}  // namespace zv
