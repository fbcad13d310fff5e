// The command line of `zelvora`: what to run (the window, a screenshot, the driver) and with
// which seed, data folder, frame length and clock. Parsing only; nothing is created here.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/engine/Clock.h"

namespace zv {

// A command line that cannot be run; what() is the one-line reason, for standard error.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LaunchOptions {
  enum class Mode {
    Play,           // the game (until the window exists: a short headless demo)
    Drive,          // the automation driver on standard input and output
    Bot,            // the bot plays by itself, headless, and reports on standard output
    Screenshot,     // frames drawn offscreen, then the game view written as a PNG
    Help,           // the usage text
    Notifications,  // `zelvora notifications`: list the scheduled local notifications
    Icon,           // the application's icon written as a PNG
    Balance,        // `zelvora balance`: the bot's strategies over many seeded runs, and their figures
  };
  Mode mode = Mode::Play;
  bool headless = false;
  std::uint64_t seed = 1;
  // Empty: the default folder of the mode (a temporary one when driving).
  std::string dataDir;
  // Unscaled seconds per frame, kMinFrameSeconds to kMaxFrameSeconds.
  double frameDuration = 1.0 / 60.0;
  static constexpr double kMinFrameSeconds = 1e-4, kMaxFrameSeconds = 1.0;
  // Unset: the real local time.
  std::optional<LocalDateTime> clock;
  // The bot's limits (0: unset; --runs and --frames exclude each other) and its soak checks.
  std::int64_t botRuns = 0;
  std::int64_t botFrames = 0;
  bool soak = false;
  BotStrategy strategy = BotStrategy::Greedy;
  // `zelvora balance`: runs per strategy, worker processes (0: one per core), output folder.
  std::int64_t balanceRuns = 1000;
  int balanceJobs = 0;
  int balanceCutMinutes = 30;  // runs still going after this much game time are cut
  std::string balanceOut = "build/balance";
  // Screenshot mode: the PNG to write.
  std::string screenshotPath;
  // Icon mode: the PNG to write and its side in pixels.
  std::string iconPath;
  int iconSize = 512;
  // Window and screenshot: frames to run (the window then closes by itself); unset: until the
  // player quits, or 60 frames before a screenshot.
  std::optional<std::int64_t> frames;
  // Window and screenshot: a file of driver requests (JSON Lines) run right after launch.
  std::string scriptPath;
  // Window: the file that the session's inputs are written to, as a driver script.
  std::string recordPath;
  // Headless: the screen size the engine reports, in pixels (unset: 1080 × 1920); window and
  // screenshot: the window's size at start (unset: 540 × 960). A recorded session replays
  // exactly only at the size it was played at.
  struct ScreenSize {
    int width = 0, height = 0;
  };
  std::optional<ScreenSize> screen;
};

class CommandLine {
 public:
  // Parses the arguments after the program name. Throws UsageError.
  static LaunchOptions Parse(const std::vector<std::string>& args);
  static LaunchOptions Parse(int argc, const char* const* argv);
  static std::string Usage();
};

}  // namespace zv
