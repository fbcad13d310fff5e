// Runs the game without a window: under the automation driver, as the bot, or as the demo
// that plain `zelvora` shows where no window can open (the bot playing one short run).
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/App.h"
#include "app/Bot.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/host/CommandRegistry.h"

namespace zv {

class HeadlessRunner {
 public:
  // Launches the game at once. `dataDir` must exist and outlive the runner.
  HeadlessRunner(const LaunchOptions& options, std::string dataDir);

  // The driver on `in`/`out` until end of input or quit; returns the exit code.
  int Drive(std::istream& in, std::ostream& out);
  // The bot plays within the command line's limits (--runs, --frames, --soak), printing a line
  // per run and the summary on `out`. Returns 0, or 1 when a soak check failed or the bot got
  // stuck (no drop for ten minutes of game time).
  int PlayBot(const LaunchOptions& options, std::ostream& out);
  // What plain `zelvora` shows where there is no display: the bot plays one run (at most
  // kDemoFrames frames), printing its lines on `out`. Returns 0.
  int BotDemo(std::ostream& out);
  // The bot with `options`, its run lines on `out` and the game's log kept quiet; no summary
  // printed. For harnesses that read the runs themselves.
  BotSummary RunBot(const BotOptions& options, std::ostream& out);
  static constexpr std::int64_t kDemoFrames = 7200;  // two minutes of game time at 60 Hz

 private:
  CommandRegistry registry_;
  App app_;
  HeadlessHost host_;
};

}  // namespace zv
