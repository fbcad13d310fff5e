// The hash keeps the published FNV-1a 64-bit values, so stored fingerprints stay comparable.
#include "platform/engine/Fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace zv {
namespace {

std::uint64_t Of(std::string_view text) {
  Fnv1a h;
  h.Add(text.data(), text.size());
  return h.value();
}

TEST(Fnv1aTest, MatchesTheReferenceValues) {
  EXPECT_EQ(Of(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(Of("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Of("foobar"), 0x85944171f73967e8ull);
}

}  // namespace
}  // namespace zv
