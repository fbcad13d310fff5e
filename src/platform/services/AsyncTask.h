// The completion of an asynchronous service call, in the shape the services' client
// libraries hand out: a task that ends completed, faulted or cancelled, and continuations
// that run when it ends. Copies share one state; every member is safe from any thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace zv {

class AsyncTask {
 public:
  enum class State { Running, Completed, Faulted, Canceled };
  using Continuation = std::function<void(const AsyncTask&)>;

  // A task that has already completed, for members that hold no fetch yet.
  AsyncTask();

  // True once the task has ended, in any of the three ways.
  bool IsCompleted() const { return state() != State::Running; }
  bool IsCompletedSuccessfully() const { return state() == State::Completed; }
  bool IsFaulted() const { return state() == State::Faulted; }
  bool IsCanceled() const { return state() == State::Canceled; }
  State state() const;
  // The fault's reason; empty unless faulted.
  std::string error() const;

  // Runs `continuation` when this task ends: on the thread that ends it, or at once on the
  // calling thread when it has already ended. The returned task ends when the continuation
  // returns (faulted when it throws). A continuation that never ran is destroyed with the
  // last copy of the task (a service shutting down drops its unfinished tasks that way).
  AsyncTask ContinueWith(Continuation continuation) const;

 private:
  friend class AsyncTaskSource;
  struct Shared;
  explicit AsyncTask(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

// The producing side of an AsyncTask: the service keeps it and ends the task once.
class AsyncTaskSource {
 public:
  AsyncTaskSource();
  AsyncTask task() const { return AsyncTask(shared_); }
  // Each ends the task and runs its continuations on the calling thread; later calls do nothing.
  void SetCompleted();
  void SetFaulted(std::string error);
  void SetCanceled();

 private:
  void Finish(AsyncTask::State state, std::string error);
  std::shared_ptr<AsyncTask::Shared> shared_;
};

}  // namespace zv
