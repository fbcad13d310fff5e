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

int main(int argc, char** argv) {
  // Before any thread starts (SDL's, the services'), so that every thread leaves the stop
  // signals to the main loop.
  zv::StopSignals::Install();
  zv::LaunchOptions options;
  try {
    options = zv::CommandLine::Parse(argc, argv);
  } catch (const zv::UsageError& e) {
    std::cerr << "zelvora: " << e.what() << '\n';
    return 2;
  }
  if (options.mode == zv::LaunchOptions::Mode::Help) {
    std::cout << zv::CommandLine::Usage();
    return 0;
  }
  if (options.mode == zv::LaunchOptions::Mode::Icon) {
    // The top tier's ball on the field's background.
    const zv::Tier& top = zv::kTiers.back();
    const zv::palette::BallColours& colours = zv::palette::ColoursOf(top);
    std::string error, png;
    if (zv::IconPainter::Draw(options.iconSize, zv::palette::kFieldBackground,
                              {colours.face, std::to_string(top.number), colours.label}, png, error) &&
        zv::AtomicFile::WriteOutput(options.iconPath, png, error))
      return 0;
    std::cerr << "zelvora: cannot draw the icon " << options.iconPath << ": " << error << '\n';
    return 1;
  }
  if (options.mode == zv::LaunchOptions::Mode::Balance) {
    // Before anything else: the workers are forked from this process as it is now.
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
      std::cerr << "zelvora: " << e.what() << '\n';
      return 1;
    }
  }
  if (options.mode == zv::LaunchOptions::Mode::Notifications) {
    try {
      const zv::DataFolder data = !options.dataDir.empty()
                                      ? zv::DataFolder::At(options.dataDir, zv::DataFolder::Use::ReadOnly)
                                      : zv::DataFolder::UserDefault(zv::DataFolder::Use::ReadOnly);
      std::cout << zv::NotificationSchedule::List(data.path());
      return 0;
    } catch (const std::runtime_error& e) {  // DataFolderError, or ConfigError for a malformed schedule
      std::cerr << "zelvora: " << e.what() << '\n';
      return 1;
    }
  }
  try {
    const bool drive = options.mode == zv::LaunchOptions::Mode::Drive;
    const bool bot = options.mode == zv::LaunchOptions::Mode::Bot;
    const bool screenshot = options.mode == zv::LaunchOptions::Mode::Screenshot;
    // A script (a test, a replay) would otherwise play into the player's own saved game, and
    // so would the demo (headless play) and the bot.
    const bool scripted = !options.scriptPath.empty();
    const bool demo = options.headless && !drive && !bot;
    // Declared first so that it is removed (and its lock released) only after the game has shut down.
    const zv::DataFolder data = !options.dataDir.empty() ? zv::DataFolder::At(options.dataDir)
                                : drive || bot || screenshot || scripted || demo
                                    ? zv::DataFolder::Temporary()
                                    : zv::DataFolder::UserDefault();
    if (bot) return zv::HeadlessRunner(options, data.path()).PlayBot(options, std::cout);
    if (screenshot) {
      zv::WindowRunner::UseOffscreenDrivers();
      try {
        return zv::WindowRunner(options, data.path(), true).Screenshot(std::cout);
      } catch (const zv::WindowUnavailable& e) {
        std::cerr << "zelvora: cannot draw offscreen: " << e.what() << '\n';
        return 1;
      }
    }
    if (!drive) {
      if (!options.headless) {
        try {
          zv::WindowRunner window(options, data.path(), false);
          return window.Play(std::cout);
        } catch (const zv::WindowUnavailable& e) {
          std::cerr
              << "zelvora: " << e.what()
              << "; running the headless demo instead (to play, start it in a desktop session, or install "
                 "xvfb and run it under xvfb-run)\n";
        }
      }
      std::cerr << "zelvora: the demo: the bot plays one run of at most "
                << zv::HeadlessRunner::kDemoFrames / 3600 << " minutes of game time\n";
      if (!options.dataDir.empty() || data.temporary())
        return zv::HeadlessRunner(options, data.path()).BotDemo(std::cout);
      // The bot must not play into the player's own saved game.
      const zv::DataFolder demoData = zv::DataFolder::Temporary();
      return zv::HeadlessRunner(options, demoData.path()).BotDemo(std::cout);
    }
    zv::AnswerStream answers;
    zv::HeadlessRunner runner(options, data.path());
    zv::StoppableInput input(0);  // standard input, ending early on a stop signal
    std::istream requests(&input);
    return runner.Drive(requests, answers.stream());
  } catch (const zv::RecordError& e) {
    std::cerr << "zelvora: " << e.what() << '\n';
    return 1;
  } catch (const zv::DataFolderError& e) {
    std::cerr << "zelvora: " << e.what() << '\n';
    return 1;
  } catch (const zv::ShippedDataError& e) {
    std::cerr << "zelvora: " << e.what() << '\n';
    return 1;
  }
}
