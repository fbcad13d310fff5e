// Keeps standard output for the driver's answers alone. The answers get a private copy of
// the standard output descriptor, and descriptor 1 itself is pointed at standard error, so a
// stray print from anywhere in the process (a library's warning) can never land among them.
#pragma once
#include <ostream>
#include <streambuf>
#include <string>

namespace zv {

class AnswerStream {
 public:
  // Takes over standard output; create at most one, before anything else prints.
  AnswerStream();
  // Flushes the answers and puts standard output back.
  ~AnswerStream();
  AnswerStream(const AnswerStream&) = delete;
  AnswerStream& operator=(const AnswerStream&) = delete;

  std::ostream& stream() { return stream_; }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int fd) : fd_(fd) {}
    int fd() const { return fd_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    int fd_;
    std::string pending_;
  };

  int savedStdout_;
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace zv
