// One file's writes off the main thread (BackgroundWorker), so that a save made between two
// frames does not keep the frame waiting for the disk. Only the newest bytes matter: bytes
// still waiting when newer ones come are replaced, never written. Where the worker runs its
// jobs inline (the browser, whose saves go to a synchronous journal) the write is made in the
// call instead.
#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/BackgroundWorker.h"

namespace zv {

class DiskWriter {
 public:
  // `write` is the file's synchronous write (it logs its own failure); it runs on the
  // worker's thread, one call at a time, and must not touch the engine.
  explicit DiskWriter(std::function<bool(std::string_view)> write);
  // Writes the bytes still waiting, then ends the thread: nothing posted is lost by a quit.
  ~DiskWriter();
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Queues `bytes` as the file's next contents and returns at once. Main thread.
  void Post(std::string bytes);
  // Drops the bytes still waiting and waits for a write in progress: a synchronous write of
  // newer bytes may follow without an older one landing after it. Main thread.
  void Cancel();

 private:
  // The worker's job: writes the newest bytes, if any are still waiting.
  void WriteNewest();

  std::function<bool(std::string_view)> write_;
  std::mutex mutex_;
  std::optional<std::string> pending_;
  bool queued_ = false;      // a WriteNewest is posted and has not yet taken the bytes
  BackgroundWorker worker_;  // last: stopped before the state its jobs use goes
};

}  // namespace zv
