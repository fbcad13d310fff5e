// A failure told once: the first line of a topic is kept, its repeats are not, until Clear.
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogLines.h"

namespace zv {
namespace {

using testing::ErrorsSince;

TEST(LogTest, ErrorOnceTellsEachTopicOnceUntilCleared) {
  Log::SetEcho(false);
  Log::Clear();
  Log::ErrorOnce("full", "store A: not saved");
  Log::ErrorOnce("full", "store B: not saved");
  Log::ErrorOnce("other", "another failure");
  Log::Error("a plain error is never dropped");
  Log::Error("a plain error is never dropped");
  EXPECT_EQ(ErrorsSince(0),
            (std::vector<std::string>{"store A: not saved", "another failure",
                                      "a plain error is never dropped", "a plain error is never dropped"}));
  Log::Clear();
  Log::ErrorOnce("full", "store B: not saved");
  EXPECT_EQ(ErrorsSince(0), std::vector<std::string>{"store B: not saved"});
  Log::Clear();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace zv
