// Shortest round-trip number text.
#include "platform/engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zv {
namespace {

// Checks that number text has the fewest digits that read back to the same value, judged at the
// precision of the argument's type, so a float needs fewer digits than the same value widened to
// double.
TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(100.0), "100");
  EXPECT_EQ(ShortestText(-0.0), "-0");
  EXPECT_EQ(ShortestText(1e300), "1e+300");
  EXPECT_EQ(ShortestText(static_cast<double>(std::numeric_limits<float>::max())), "3.4028234663852886e+38");
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  EXPECT_EQ(ShortestText(1.0f / 3.0f), "0.33333334");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity()), "inf");
  // Widening 0.1f directly would give about 0.100000001; going by the short text gives the double
  // written 0.1.
  EXPECT_EQ(ShortestDouble(0.1f), 0.1);
  for (float f : {0.1f, 1.0f / 3.0f, 1e-30f, 3.4e38f, -7.25f, std::nextafter(1.0f, 2.0f)})
    EXPECT_EQ(static_cast<float>(ShortestDouble(f)), f) << f;
}

}  // namespace
}  // namespace zv
