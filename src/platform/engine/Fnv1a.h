// FNV-1a, the 64-bit hash the engine keys delayed calls with and the driver fingerprints a
// world with: cheap, stable across runs and machines, not for anything an adversary feeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zv {

class Fnv1a {
 public:
  static constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;

  // Mixes `size` bytes at `data` into the hash.
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * kPrime;
  }
  // Mixes the object representation of a plain value (its bytes, padding included).
  template <class T>
  void AddValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(&value, sizeof value);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kOffsetBasis;
};

}  // namespace zv
