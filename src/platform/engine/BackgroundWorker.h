// Work handed off the main thread: jobs run one at a time, in the order posted, on a thread
// of the worker's own, or inline in the posting call in a build without threads (the
// browser's). The build picks the port: BackgroundWorker.threads.cpp or .inline.cpp.
#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <thread>

namespace zv {

class BackgroundWorker {
 public:
  BackgroundWorker();
  // Stop(): jobs not yet started are dropped, the one running is waited for.
  ~BackgroundWorker();
  BackgroundWorker(const BackgroundWorker&) = delete;
  BackgroundWorker& operator=(const BackgroundWorker&) = delete;

  // Queues `job` and returns at once (the first job after construction or Stop starts the
  // thread); inline, runs it before returning. The job is destroyed on the thread that ran
  // it, before a waiter hears that it has run. It must not throw. Called by the owner only,
  // never from a job.
  void Post(std::function<void()> job);
  // Waits until every job posted has run, for at most `limitSeconds` of real time. True when
  // they all have (always, inline). Owner's thread, never from a job.
  bool WaitIdle(double limitSeconds = std::numeric_limits<double>::infinity());
  // Drops the jobs not yet started, waits for the one running and ends the thread; the next
  // Post starts a new one. Owner's thread, never from a job.
  void Stop();
  // The thread the jobs run on: the worker's (none before the first Post), or inline the
  // thread that made the worker.
  std::thread::id thread() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zv
