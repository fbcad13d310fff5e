// One file's writes on a thread of their own, so that a save made between two frames does not
// keep the frame waiting for the disk. Only the newest bytes matter: bytes still waiting when
// newer ones come are replaced, never written. A build without threads (ZELVORA_NO_THREADS,
// the browser's, whose saves go to a synchronous journal) writes in the call instead.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zv {

class DiskWriter {
 public:
  // `write` is the file's synchronous write (it logs its own failure); it runs on the writer
  // thread, one call at a time, and must not touch the engine.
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
  std::function<bool(std::string_view)> write_;
#ifndef ZELVORA_NO_THREADS
  void Loop();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::string> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // started by the first Post
#endif
};

}  // namespace zv
