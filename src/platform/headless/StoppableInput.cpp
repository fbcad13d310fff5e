// poll() on the input and the stop signals' wake descriptor; read() once there is input.
#include "platform/headless/StoppableInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/StopSignals.h"

namespace zv {

bool StoppableInput::WaitForInput() const {
  const int wake = StopSignals::WakeDescriptor();
  for (;;) {
    if (StopSignals::Requested()) return false;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
    // A regular file or /dev/null is always readable; a pipe or terminal waits here.
    const int ready = ::poll(fds, wake >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR) return true;  // let read() report it
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0)
      return !StopSignals::Requested();
  }
}

StoppableInput::int_type StoppableInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    if (!WaitForInput()) return traits_type::eof();
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace zv
