// The JSON objects of files and driver lines: keys in the order read, found through the
// index once an object is large, and every change keeping the two in step.
#include "platform/engine/OrderedJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

std::vector<std::string> Keys(const OrderedJson& o) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : o.items()) keys.push_back(k);
  return keys;
}

// Small (scanned) and large (indexed) objects alike.
class OrderedJsonTest : public ::testing::TestWithParam<int> {};

TEST_P(OrderedJsonTest, KeysKeepTheirOrderAndAreFoundAfterEveryKindOfChange) {
  const int n = GetParam();
  std::string text = "{";
  for (int i = n - 1; i >= 0; --i)
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + (i ? "," : "");
  text += "}";
  OrderedJson o = OrderedJson::parse(text);
  ASSERT_EQ(o.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(Keys(o).front(), "k" + std::to_string(n - 1)) << "the order read, not sorted";
  EXPECT_EQ(o.dump(), text);
  for (int i = 0; i < n; ++i) ASSERT_EQ(o.at("k" + std::to_string(i)), i);
  EXPECT_FALSE(o.contains("k" + std::to_string(n)));
  EXPECT_THROW((void)o.at("missing"), OrderedJson::out_of_range);

  o["k0"] = "again";  // an existing key stays where it is
  EXPECT_EQ(Keys(o).back(), "k0");
  o["new"] = true;
  EXPECT_EQ(Keys(o).back(), "new");
  EXPECT_EQ(o.erase("k1"), 1u);
  EXPECT_EQ(o.erase("k1"), 0u);
  EXPECT_FALSE(o.contains("k1"));
  for (int i = 2; i < n; ++i) ASSERT_EQ(o.at("k" + std::to_string(i)), i) << "found after the erase";
  EXPECT_EQ(o.at("new"), true);

  const OrderedJson copy = o;  // a copy's index is its own
  o.clear();
  EXPECT_EQ(copy.at("k0"), "again");
  EXPECT_TRUE(copy.contains("new"));
  EXPECT_FALSE(o.contains("new"));
  EXPECT_EQ(OrderedJson::parse(copy.dump()), copy);
}

TEST_P(OrderedJsonTest, AKeyGivenTwiceKeepsItsFirstPlaceAndItsLastValue) {
  const int n = GetParam();
  std::string text = "{\"dup\":0";
  for (int i = 0; i < n; ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
  text += ",\"dup\":1}";
  const OrderedJson o = OrderedJson::parse(text);
  EXPECT_EQ(Keys(o).front(), "dup");
  EXPECT_EQ(o.at("dup"), 1);
  EXPECT_EQ(o.size(), static_cast<std::size_t>(n) + 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderedJsonTest, ::testing::Values(3, 200));

}  // namespace
}  // namespace zv
