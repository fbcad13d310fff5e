// Task state behind a mutex; continuations are taken out under the lock and run outside it,
// so a continuation may attach further continuations or end other tasks.
#include "platform/services/AsyncTask.h"

#include <exception>
#include <mutex>
#include <vector>

#include "platform/engine/Log.h"

namespace zv {

struct AsyncTask::Shared {
  mutable std::mutex mutex;
  State state = State::Running;
  std::string error;
  // Hold no copy of their own task (that would keep it alive for ever): they are handed it.
  std::vector<std::function<void(const AsyncTask&)>> continuations;
};

AsyncTask::AsyncTask() : shared_(std::make_shared<Shared>()) { shared_->state = State::Completed; }

AsyncTask::State AsyncTask::state() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->state;
}

std::string AsyncTask::error() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->error;
}

AsyncTask AsyncTask::ContinueWith(Continuation continuation) const {
  AsyncTaskSource next;
  auto run = [next, continuation = std::move(continuation)](const AsyncTask& antecedent) mutable {
    try {
      continuation(antecedent);
    } catch (const std::exception& e) {
      Log::Error(std::string("A task continuation failed: ") + e.what());
      next.SetFaulted(e.what());
      return;
    }
    next.SetCompleted();
  };
  {
    std::unique_lock lock(shared_->mutex);
    if (shared_->state == State::Running) {
      shared_->continuations.push_back(std::move(run));
      return next.task();
    }
  }
  run(*this);
  return next.task();
}

AsyncTaskSource::AsyncTaskSource() : shared_(std::make_shared<AsyncTask::Shared>()) {}

void AsyncTaskSource::SetCompleted() { Finish(AsyncTask::State::Completed, {}); }
void AsyncTaskSource::SetFaulted(std::string error) { Finish(AsyncTask::State::Faulted, std::move(error)); }
void AsyncTaskSource::SetCanceled() { Finish(AsyncTask::State::Canceled, {}); }

void AsyncTaskSource::Finish(AsyncTask::State state, std::string error) {
  std::vector<std::function<void(const AsyncTask&)>> run;
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->state != AsyncTask::State::Running) return;
    shared_->state = state;
    shared_->error = std::move(error);
    run.swap(shared_->continuations);
  }
  const AsyncTask ended(shared_);
  for (auto& continuation : run) continuation(ended);
}

}  // namespace zv
