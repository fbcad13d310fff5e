// The command line of `zelvora`: what to run and with which seed, data folder, frame length
// and clock. Parsing only; nothing is created here.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"

namespace zv {

// A command line that cannot be run; what() is the one-line reason, for standard error.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LaunchOptions {
  enum class Mode {
    Play,   // the game (until the window exists: a short headless demo)
    Drive,  // the automation driver on standard input and output
    Help,   // the usage text
    Notifications,  // `zelvora notifications`: list the scheduled local notifications
  };
  Mode mode = Mode::Play;
  bool headless = false;
  std::uint64_t seed = 1;
  // Empty: the default folder of the mode (a temporary one when driving).
  std::string dataDir;
  // Unscaled seconds per frame, > 0.
  double frameDuration = 1.0 / 60.0;
  // Unset: the real local time.
  std::optional<LocalDateTime> clock;
};

class CommandLine {
 public:
  // Parses the arguments after the program name. Throws UsageError.
  static LaunchOptions Parse(const std::vector<std::string>& args);
  static LaunchOptions Parse(int argc, const char* const* argv);
  static std::string Usage();
};

}  // namespace zv
