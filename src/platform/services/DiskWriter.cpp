// The writer thread: it sleeps until bytes are posted, writes the newest, and sleeps again.
#include "platform/services/DiskWriter.h"

namespace zv {

DiskWriter::DiskWriter(std::function<bool(std::string_view)> write) : write_(std::move(write)) {}

#ifdef ZELVORA_NO_THREADS

DiskWriter::~DiskWriter() = default;
void DiskWriter::Post(std::string bytes) { write_(bytes); }
void DiskWriter::Cancel() {}

#else

DiskWriter::~DiskWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DiskWriter::Post(std::string bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(bytes);
    if (!thread_.joinable()) thread_ = std::thread(&DiskWriter::Loop, this);
  }
  wake_.notify_all();
}

void DiskWriter::Cancel() {
  std::unique_lock lock(mutex_);
  pending_.reset();
  wake_.wait(lock, [this] { return !busy_; });
}

void DiskWriter::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || pending_; });
    if (!pending_) return;  // stopped with nothing left to write
    const std::string bytes = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    write_(bytes);
    lock.lock();
    busy_ = false;
    wake_.notify_all();
  }
}

#endif

}  // namespace zv
