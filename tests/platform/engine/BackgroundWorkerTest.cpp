// The threaded worker: order and thread of its jobs, a bounded wait on a job that has not
// finished, Stop and a start after it, and that a job's captures are gone once a wait says it ran.
#include "platform/engine/BackgroundWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

namespace zv {
namespace {

TEST(BackgroundWorkerTest, JobsRunInOrderOnTheWorkersThreadAndTheirCapturesGoBeforeTheWaitEnds) {
  BackgroundWorker worker;
  std::vector<int> ran;  // written by the worker only, read after WaitIdle
  std::thread::id ranOn;
  auto held = std::make_shared<int>(0);
  for (int i = 0; i < 5; ++i)
    worker.Post([&ran, &ranOn, i, held] {
      ran.push_back(i);
      ranOn = std::this_thread::get_id();
    });
  EXPECT_TRUE(worker.WaitIdle());
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(ranOn, worker.thread());
  EXPECT_EQ(held.use_count(), 1);  // no copy left inside the worker
}

TEST(BackgroundWorkerTest, ABoundedWaitGivesUpOnAJobStillRunningAndALaterWaitSeesItEnd) {
  BackgroundWorker worker;
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  bool after = false;
  worker.Post([go] { go.wait(); });
  worker.Post([&after] { after = true; });
  EXPECT_FALSE(worker.WaitIdle(0.05));
  release.set_value();
  EXPECT_TRUE(worker.WaitIdle());
  EXPECT_TRUE(after);
}

TEST(BackgroundWorkerTest, StopWaitsForTheRunningJobAndTheNextPostStartsAThreadAgain) {
  BackgroundWorker worker;
  std::promise<void> started, release;
  std::shared_future<void> go = release.get_future().share();
  bool finished = false, later = false;
  worker.Post([&started, &finished, go] {
    started.set_value();
    go.wait();
    finished = true;
  });
  started.get_future().wait();
  std::thread releaser([&release] { release.set_value(); });  // before or during Stop
  worker.Stop();
  releaser.join();
  EXPECT_TRUE(finished);
  EXPECT_EQ(worker.thread(), std::thread::id());
  worker.Post([&later] { later = true; });
  EXPECT_TRUE(worker.WaitIdle());
  EXPECT_TRUE(later);
}

}  // namespace
}  // namespace zv
