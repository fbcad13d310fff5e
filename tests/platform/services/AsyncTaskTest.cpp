// Task continuations: attached before or after the end, chained, and a throwing one.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/services/AsyncTask.h"

namespace zv {
namespace {

// Drives task continuations by hand: a source hands out a task, callbacks are attached to it, and
// ending the source runs them before the ending call returns. ContinueWith itself returns a task
// that ends with its callback's outcome, so a chain passes on how the callback went and not how
// the source ended. A throwing callback is turned into a faulted task plus one error line in the
// log.
TEST(AsyncTask, ContinuationsRunOnceWhenTheTaskEndsOrAtOnceWhenItHasEnded) {
  AsyncTaskSource source;
  std::vector<std::string> seen;
  AsyncTask chained = source.task()
                          .ContinueWith([&](const AsyncTask& t) { seen.push_back("first " + t.error()); })
                          .ContinueWith([&](const AsyncTask& t) {
                            // The source faulted, yet this sees success, because the first
                            // callback returned normally.
                            seen.push_back(t.IsCompletedSuccessfully() ? "second" : "?");
                          });
  EXPECT_TRUE(seen.empty());
  source.SetFaulted("boom");
  source.SetCompleted();  // a second end changes nothing
  EXPECT_EQ(seen, (std::vector<std::string>{"first boom", "second"}));
  EXPECT_TRUE(source.task().IsFaulted());
  EXPECT_TRUE(chained.IsCompletedSuccessfully());

  source.task().ContinueWith([&](const AsyncTask&) { seen.push_back("late"); });
  EXPECT_EQ(seen.back(), "late");
}

TEST(AsyncTask, AThrowingContinuationFaultsItsTaskWithAnErrorLine) {
  AsyncTaskSource source;
  const AsyncTask after =
      source.task().ContinueWith([](const AsyncTask&) { throw std::runtime_error("bad"); });
  // Taken before the task ends, so only lines logged by the continuation are counted.
  const std::int64_t mark = Log::Next();
  source.SetCompleted();
  EXPECT_TRUE(after.IsFaulted());
  EXPECT_EQ(after.error(), "bad");
  ASSERT_EQ(Log::Since(mark).size(), 1u);
  EXPECT_EQ(Log::Since(mark)[0].level, LogLevel::Error);
  EXPECT_TRUE(AsyncTask().IsCompletedSuccessfully());
}

}  // namespace
}  // namespace zv
