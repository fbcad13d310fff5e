// zelvora's entry point: reads the command line and hands over to the matching runner.
#include <iostream>
#include <string>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AnswerStream.h"
#include "app/Balance.h"
#include "app/BalanceReport.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HeadlessRunner.h"
#include "app/ShippedData.h"
#include "app/WindowRunner.h"
#include "platform/headless/StoppableInput.h"
#include "platform/host/StopSignals.h"
#include "platform/sdl/IconPainter.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/NotificationSchedule.h"
#include "game/Tier.h"
#include "scenes/Palette.h"

namespace {

using Mode = zv::LaunchOptions::Mode;

// The reason on one line of standard error; returns `code`, the exit code of the failed run.
int Fail(const std::string& message, int code = 1) {
  std::cerr << "zelvora: " << message << '\n';
  return code;
}

int ShowHelp(const zv::LaunchOptions&) {
  std::cout << zv::CommandLine::Usage();
  return 0;
}

// The top tier's ball on the field's background.
int DrawIcon(const zv::LaunchOptions& options) {
  const zv::Tier& top = zv::kTiers.back();
  const zv::palette::BallColours& colours = zv::palette::ColoursOf(top);
  std::string error, png;
  if (zv::IconPainter::Draw(options.iconSize, zv::palette::kFieldBackground,
                            {colours.face, std::to_string(top.number), colours.label}, png, error) &&
      zv::AtomicFile::WriteOutput(options.iconPath, png, error))
    return 0;
  return Fail("cannot draw the icon " + options.iconPath + ": " + error);
}

// Runs before anything else of the game starts: the workers are forked from this process as it is.
int PlayBalance(const zv::LaunchOptions& options) {
  try {
    const int jobs = options.balanceJobs > 0
                         ? options.balanceJobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const auto start = std::chrono::steady_clock::now();
    const auto runs = zv::Balance::PlayAll(options.balanceRuns, jobs, options.balanceCutMinutes, std::cerr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    zv::BalanceReport::Write(options.balanceOut, runs, {jobs, options.balanceCutMinutes, seconds});
    std::cout << "balance: " << runs.size() << " runs in " << seconds << " s on " << jobs
              << " workers; figures in " << options.balanceOut << "/summary.json\n";
    return 0;
  } catch (const zv::BalanceError& e) {
    return Fail(e.what());
  }
}

int ListNotifications(const zv::LaunchOptions& options) {
  try {
    const zv::DataFolder data = !options.dataDir.empty()
                                    ? zv::DataFolder::At(options.dataDir, zv::DataFolder::Use::ReadOnly)
                                    : zv::DataFolder::UserDefault(zv::DataFolder::Use::ReadOnly);
    std::cout << zv::NotificationSchedule::List(data.path());
    return 0;
  } catch (const std::runtime_error& e) {  // DataFolderError, or ConfigError for a malformed schedule
    return Fail(e.what());
  }
}

// The game's own folder only for the player's play in a window: a script (a test, a replay)
// would otherwise play into the player's saved game, and so would the demo (headless play), the
// driver, the bot and a screenshot.
zv::DataFolder DataFolderOf(const zv::LaunchOptions& options) {
  if (!options.dataDir.empty()) return zv::DataFolder::At(options.dataDir);
  const bool players = options.mode == Mode::Play && !options.headless && options.scriptPath.empty();
  return players ? zv::DataFolder::UserDefault() : zv::DataFolder::Temporary();
}

int PlayBot(const zv::LaunchOptions& options, const zv::DataFolder& data) {
  return zv::HeadlessRunner(options, data.path()).PlayBot(options, std::cout);
}

int Screenshot(const zv::LaunchOptions& options, const zv::DataFolder& data) {
  zv::WindowRunner::UseOffscreenDrivers();
  try {
    return zv::WindowRunner(options, data.path(), true).Screenshot(std::cout);
  } catch (const zv::WindowUnavailable& e) {
    return Fail(std::string("cannot draw offscreen: ") + e.what());
  }
}

int Drive(const zv::LaunchOptions& options, const zv::DataFolder& data) {
  zv::AnswerStream answers;
  zv::HeadlessRunner runner(options, data.path());
  zv::StoppableInput input(0);  // standard input, ending early on a stop signal
  std::istream requests(&input);
  return runner.Drive(requests, answers.stream());
}

int PlayDemo(const zv::LaunchOptions& options, const zv::DataFolder& data) {
  std::cerr << "zelvora: the demo: the bot plays one run of at most "
            << zv::HeadlessRunner::kDemoFrames / 3600 << " minutes of game time\n";
  if (!options.dataDir.empty() || data.temporary())
    return zv::HeadlessRunner(options, data.path()).BotDemo(std::cout);
  // The bot must not play into the player's own saved game.
  const zv::DataFolder demoData = zv::DataFolder::Temporary();
  return zv::HeadlessRunner(options, demoData.path()).BotDemo(std::cout);
}

// The window, or the demo where no window opens.
int Play(const zv::LaunchOptions& options, const zv::DataFolder& data) {
  if (!options.headless) {
    try {
      zv::WindowRunner window(options, data.path(), false);
      return window.Play(std::cout);
    } catch (const zv::WindowUnavailable& e) {
      std::cerr << "zelvora: " << e.what()
                << "; running the headless demo instead (to play, start it in a desktop session, or install "
                   "xvfb and run it under xvfb-run)\n";
    }
  }
  return PlayDemo(options, data);
}

// A mode that plays the game, in its data folder; the folder outlives the game, so that it is
// removed (and its lock released) only after the game has shut down.
template <int (*kPlay)(const zv::LaunchOptions&, const zv::DataFolder&)>
int InDataFolder(const zv::LaunchOptions& options) {
  try {
    const zv::DataFolder data = DataFolderOf(options);
    return kPlay(options, data);
  } catch (const zv::RecordError& e) {
    return Fail(e.what());
  } catch (const zv::DataFolderError& e) {
    return Fail(e.what());
  } catch (const zv::ShippedDataError& e) {
    return Fail(e.what());
  }
}

using Runner = int (*)(const zv::LaunchOptions&);

// Every mode's runner (a switch, so that the compiler names a mode left out).
Runner RunnerOf(Mode mode) {
  switch (mode) {
    case Mode::Help: return ShowHelp;
    case Mode::Icon: return DrawIcon;
    case Mode::Balance: return PlayBalance;
    case Mode::Notifications: return ListNotifications;
    case Mode::Bot: return InDataFolder<PlayBot>;
    case Mode::Screenshot: return InDataFolder<Screenshot>;
    case Mode::Drive: return InDataFolder<Drive>;
    case Mode::Play: break;
  }
  return InDataFolder<Play>;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts (SDL's, the services'), so that every thread leaves the stop
  // signals to the main loop.
  zv::StopSignals::Install();
  zv::LaunchOptions options;
  try {
    options = zv::CommandLine::Parse(argc, argv);
  } catch (const zv::UsageError& e) {
    return Fail(e.what(), 2);
  }
  return RunnerOf(options.mode)(options);
}
