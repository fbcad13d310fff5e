// The threaded port: one thread per worker, asleep until a job is queued.
#include "platform/engine/BackgroundWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace zv {

// The mutex guards jobs, running and stop. Both condition variables are tied to it, so each waiter
// checks its condition under the same lock the changes are made under.
struct BackgroundWorker::State {
  std::mutex mutex;
  std::condition_variable wake;  // the thread: a job was queued, or stop
  std::condition_variable idle;  // waiters: nothing queued, nothing running
  std::deque<std::function<void()>> jobs;
  bool running = false;
  bool stop = false;
  std::thread thread;

  bool Idle() const { return jobs.empty() && !running; }
  void Loop();
};

// Holds the mutex except while a job runs, so Post can queue more work behind a long job.
void BackgroundWorker::State::Loop() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stop || !jobs.empty(); });
    // Stop wins over queued jobs: the thread returns with the queue as it is, and Stop() empties
    // it after the join.
    if (stop) return;
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    running = true;
    lock.unlock();
    job();
    job = nullptr;  // its captures go before a waiter is told it has run
    lock.lock();
    running = false;
    if (jobs.empty()) idle.notify_all();
  }
}

BackgroundWorker::BackgroundWorker() : state_(std::make_unique<State>()) {}

BackgroundWorker::~BackgroundWorker() { Stop(); }

void BackgroundWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
    if (!state_->thread.joinable()) state_->thread = std::thread([s = state_.get()] { s->Loop(); });
  }
  state_->wake.notify_one();
}

bool BackgroundWorker::WaitIdle(double limitSeconds) {
  std::unique_lock lock(state_->mutex);
  // Infinity has its own branch because it does not convert to the integer ticks a timed wait
  // counts in.
  if (limitSeconds == std::numeric_limits<double>::infinity()) {
    state_->idle.wait(lock, [this] { return state_->Idle(); });
    return true;
  }
  return state_->idle.wait_for(lock, std::chrono::duration<double>(limitSeconds),
                               [this] { return state_->Idle(); });
}

void BackgroundWorker::Stop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop = true;
  }
  state_->wake.notify_all();
  if (state_->thread.joinable()) state_->thread.join();
  // Declared before the lock, so it is destroyed after the unlock and the dropped jobs' captures
  // die outside the mutex.
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(state_->mutex);
  dropped.swap(state_->jobs);
  // Cleared only after the join; otherwise the thread the next Post starts would return at once.
  state_->stop = false;
}

std::thread::id BackgroundWorker::thread() const { return state_->thread.get_id(); }

}  // namespace zv
