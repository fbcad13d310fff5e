// The newest bytes wait in one slot; the worker takes them when it gets to the posted job.
#include "platform/services/DiskWriter.h"

namespace zv {

DiskWriter::DiskWriter(std::function<bool(std::string_view)> write) : write_(std::move(write)) {}

DiskWriter::~DiskWriter() { worker_.WaitIdle(); }

void DiskWriter::Post(std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    if (queued_) return;  // the job already posted takes these instead
    queued_ = true;
  }
  worker_.Post([this] { WriteNewest(); });
}

void DiskWriter::Cancel() {
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
  }
  worker_.WaitIdle();
}

void DiskWriter::WriteNewest() {
  std::optional<std::string> bytes;
  {
    std::lock_guard lock(mutex_);
    bytes.swap(pending_);
    queued_ = false;
  }
  if (bytes) write_(*bytes);
}

}  // namespace zv
