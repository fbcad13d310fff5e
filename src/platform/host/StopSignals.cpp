// The signal handlers: an atomic flag and a self-pipe, both safe to touch in a handler.
#include "platform/host/StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zv {
namespace {

// The process's one stop note; a signal handler can reach nothing else.
std::atomic<bool> stopRequested{false};
std::atomic<int> wakeRead{-1}, wakeWrite{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void OnStopSignal(int) { StopSignals::Request(); }

}  // namespace

void StopSignals::Request() {
  const int savedErrno = errno;  // the interrupted code may be about to read errno
  stopRequested.store(true);
  const int fd = wakeWrite.load();
  if (fd >= 0) {
    const char byte = 1;
    // Non-blocking: a full pipe is already readable, which is all that matters.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = savedErrno;
}

bool StopSignals::Requested() { return stopRequested.load(); }

int StopSignals::WakeDescriptor() { return wakeRead.load(); }

void StopSignals::Install() {
  if (wakeRead.load() >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // no pipe: no handlers either, as before
  wakeRead.store(fds[0]);
  wakeWrite.store(fds[1]);
  if (stopRequested.load()) Request();
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
  for (const int sig : kStopSignals) ::sigaction(sig, &action, nullptr);
}

}  // namespace zv
