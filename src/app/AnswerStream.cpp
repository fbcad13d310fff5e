// Descriptor juggling for AnswerStream (POSIX).
#include "app/AnswerStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace zv {
namespace {

// The descriptor the answers go to: a copy of standard output, or standard output itself
// when no copy can be made (then the guard is off, but the answers still flow).
int ClaimStdout(int& saved) {
  std::cout.flush();
  std::fflush(stdout);
  saved = dup(STDOUT_FILENO);
  if (saved < 0) return STDOUT_FILENO;
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    close(saved);
    saved = -1;
    return STDOUT_FILENO;
  }
  return saved;
}

}  // namespace

AnswerStream::AnswerStream() : savedStdout_(-1), buffer_(ClaimStdout(savedStdout_)), stream_(&buffer_) {}

AnswerStream::~AnswerStream() {
  stream_.flush();
  if (savedStdout_ < 0) return;
  std::cout.flush();
  std::fflush(stdout);
  dup2(savedStdout_, STDOUT_FILENO);
  close(savedStdout_);
}

AnswerStream::Buffer::int_type AnswerStream::Buffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_.push_back(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

std::streamsize AnswerStream::Buffer::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  return n;
}

int AnswerStream::Buffer::sync() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t written = write(fd_, pending_.data() + done, pending_.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      pending_.clear();
      return -1;
    }
    done += static_cast<std::size_t>(written);
  }
  pending_.clear();
  return 0;
}

}  // namespace zv
