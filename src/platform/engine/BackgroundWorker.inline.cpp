// The port without threads: every job runs in the call that posts it.
#include "platform/engine/BackgroundWorker.h"

namespace zv {

struct BackgroundWorker::State {
  std::thread::id owner = std::this_thread::get_id();
};

BackgroundWorker::BackgroundWorker() : state_(std::make_unique<State>()) {}
BackgroundWorker::~BackgroundWorker() = default;

void BackgroundWorker::Post(std::function<void()> job) { job(); }
bool BackgroundWorker::WaitIdle(double) { return true; }
void BackgroundWorker::Stop() {}
std::thread::id BackgroundWorker::thread() const { return state_->owner; }

}  // namespace zv
