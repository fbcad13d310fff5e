// Headless runs of the app: the driver over standard streams, the bot, and the demo.
#include "app/HeadlessRunner.h"

#include <iostream>
#include <ostream>

#include "app/Bot.h"
#include "app/commands/Commands.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/headless/Driver.h"

namespace zv {
HeadlessRunner::HeadlessRunner(const LaunchOptions& options, std::string dataDir)
    : registry_(AppCommands()),
      app_(options, std::move(dataDir)),
      host_(app_.Launcher(registry_), options.frameDuration) {}

int HeadlessRunner::Drive(std::istream& in, std::ostream& out) {
  Driver driver(registry_, host_);
  const int code = driver.Run(in, out);
  // `quit` and the end of input are the player's quit: the app saves what it keeps.
  host_.engine().RaiseApplicationQuit();
  return code;
}

namespace {

// The bot's session with the log kept off standard error (ads and services log every few
// seconds), then its error lines, if any, on standard error.
BotSummary QuietBot(DriverHost& host, const BotOptions& options, std::ostream& out) {
  const std::int64_t firstLine = Log::Next();
  Log::SetEcho(false);
  const BotSummary summary = Bot(host, options, out).Play();
  Log::SetEcho(true);
  int errors = 0;
  for (const LogLine& line : Log::Since(firstLine))
    if (line.level == LogLevel::Error && ++errors <= 20) std::cerr << "[error] " << line.text << '\n';
  if (errors > 20) std::cerr << "zelvora: " << errors - 20 << " more error lines\n";
  return summary;
}

}  // namespace

int HeadlessRunner::PlayBot(const LaunchOptions& options, std::ostream& out) {
  BotOptions bot;
  bot.runs = options.botRuns;
  bot.frames = options.botFrames;
  bot.soak = options.soak;
  bot.strategy = options.strategy;
  bot.seed = options.seed;
  const BotSummary summary = QuietBot(host_, bot, out);
  Bot::Print(summary, bot.soak, out);
  return summary.stalled || (bot.soak && !summary.soakPassed()) ? 1 : 0;
}

BotSummary HeadlessRunner::RunBot(const BotOptions& options, std::ostream& out) {
  return QuietBot(host_, options, out);
}

int HeadlessRunner::BotDemo(std::ostream& out) {
  BotOptions bot;
  bot.frames = kDemoFrames;
  bot.runs = 1;
  Bot::Print(QuietBot(host_, bot, out), false, out);
  return 0;
}

}  // namespace zv
