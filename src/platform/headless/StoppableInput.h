// Standard input for the driver that a stop signal can end: a stream buffer over a file
// descriptor that waits for input and for StopSignals together, and reads as the end of
// input once a stop is asked for, so a stopped driver leaves as it does at end of input.
#pragma once
#include <array>
#include <streambuf>

namespace zv {

class StoppableInput : public std::streambuf {
 public:
  // Reads `fd` (not owned; it stays open). Use from one thread.
  explicit StoppableInput(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override;

 private:
  // Waits until `fd_` has input or a stop is asked for; false for the stop.
  bool WaitForInput() const;

  int fd_;
  std::array<char, 65536> buffer_{};
};

}  // namespace zv
