// The command line as a whole program: a line that cannot run is refused, before anything
// starts, with exit code 2 and one line that gives the reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "support/ZelvoraProcess.h"

namespace zv::testing {
namespace {

// Starts the real program once per line of arguments and compares its whole error text with the
// reason expected. Refusal makes the checks common to each refused line and returns the bare
// reason, so the tests compare only that text. One test walks a table of lines with their exact
// reasons. The other takes its names from the bot's own list, looks for each in the refusal, and
// then runs the bot with it.
class CommandLineTest : public ZelvoraProcess {
 protected:
  // The run of `args`, which must be refused; its reason, without the program's prefix.
  std::string Refusal(const std::vector<std::string>& args) {
    const ProcessOutcome run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("zelvora: ", 0), 0u) << run.err;
    // Together with the exact comparison in the table test this keeps the message to one line: a
    // second line break would stay inside the returned reason and make it differ.
    EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
    // The prefix is 9 characters and the final line break 1, so the reason starts at 9 and is 10
    // shorter than the text. "zelvora: --soak needs --bot" with its line break has 28 characters,
    // which leaves the 18 of "--soak needs --bot".
    return run.err.substr(9, run.err.size() - 10);
  }
};

struct Refused {
  std::vector<std::string> args;
  std::string reason;
};

TEST_F(CommandLineTest, ALineThatCannotRunGivesItsReason) {
  // Starts with a space because the cases put the option's name in front, so that one text serves
  // both --frames and --script.
  const char* const kWindowOnly =
      " goes with the window, --screenshot or --bot, not with --headless, --drive or 'notifications'";
  const char* const kScreenshotAlone =
      "--screenshot draws offscreen by itself; it cannot be combined with --headless, --drive, --bot or "
      "'notifications'";
  const char* const kRecordAlone =
      "--record records a window session; it cannot be combined with --headless, --drive, --bot, "
      "--screenshot or 'notifications'";
  const char* const kIconAlone = "--icon draws the icon and nothing else; it takes only --size N";
  // Some lines break two rules at once and so pin the order of the checks: "--runs 3 --soak" lacks
  // --bot for both options, and the answer must name --runs. Moving a check in the program can
  // fail such a case even when each rule still holds.
  const std::vector<Refused> cases = {
      // How an option is written.
      {{"--bot=1"}, "option --bot takes no value"},
      {{"--seed"}, "option --seed needs a value"},
      {{"-h=1"}, "unknown argument '-h=1' (see zelvora --help)"},
      {{"notifications", "notifications"}, "unknown argument 'notifications' (see zelvora --help)"},
      {{"--data-dir="}, "--data-dir must name a folder"},
      {{"--screen", "5x"}, "--screen must be WIDTHxHEIGHT in pixels, each 1 to 16384, got '5x'"},
      {{"--size", "3"}, "--size must be a whole number of pixels from 16 to 4096, got '3'"},
      // What goes with what; the first rule broken is the one reported.
      {{"notifications", "--bot", "--drive"}, "'notifications' cannot be combined with --drive"},
      {{"notifications", "--bot"}, "'notifications' cannot be combined with --bot"},
      {{"--bot", "--drive"}, "--bot and --drive exclude each other"},
      {{"--bot", "--runs", "2", "--frames", "5"}, "--runs and --frames exclude each other"},
      {{"--frames", "0", "--bot"}, "--frames must be a whole number of at least 1 with --bot, got '0'"},
      {{"--strategy", "random"}, "--strategy needs --bot"},
      {{"--runs", "3", "--soak"}, "--runs needs --bot"},
      {{"--soak"}, "--soak needs --bot"},
      {{"--size", "64"}, "--size is the side of the icon; it needs --icon FILE"},
      {{"--icon", "a.png", "--size", "64", "--seed", "3"}, kIconAlone},
      {{"notifications", "--icon", "a.png"}, kIconAlone},
      {{"--screenshot", "a.png", "--headless"}, kScreenshotAlone},
      {{"--screenshot", "a.png", "--bot"}, kScreenshotAlone},
      {{"--frames", "3", "--script", "s", "--headless"}, std::string("--frames") + kWindowOnly},
      {{"notifications", "--script", "s"}, std::string("--script") + kWindowOnly},
      {{"--headless", "--bot", "--script", "s", "--frames", "3"}, "--script cannot be combined with --bot"},
      {{"--record", "r", "--screenshot", "a.png"}, kRecordAlone},
      {{"notifications", "--record", "r"}, kRecordAlone},
      {{"--record=r", "--script=s"},
       "--record and --script exclude each other (a script's requests are not the player's inputs)"},
      // The balance subcommand takes its own options only.
      {{"balance", "--seed", "3"}, "unknown argument '--seed' for 'balance' (see zelvora --help)"},
      {{"balance", "--out"}, "option --out needs a value"},
      {{"balance", "--jobs", "2000"}, "--jobs must be at most 1024, got '2000'"},
      {{"balance", "--cut-minutes", "0"}, "--cut-minutes must be a whole number of at least 1, got '0'"},
  };
  for (const Refused& c : cases) {
    // The checks inside Refusal do not know which case they serve; the trace adds the arguments to
    // their failures.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Refusal(c.args), c.reason);
  }
}

// The refusal names every strategy, and the bot takes each name it gives.
TEST_F(CommandLineTest, TheStrategyErrorListsTheStrategiesTheBotTakes) {
  const std::string reason = Refusal({"--headless", "--bot", "--strategy", "sideways"});
  EXPECT_TRUE(reason.starts_with("--strategy must be greedy, ")) << "the default first: " << reason;
  EXPECT_TRUE(reason.ends_with(", got 'sideways'")) << reason;
  // Walking the program's own list means that a strategy added there is tested here without a new
  // case.
  for (BotStrategy strategy : kBotStrategies) {
    const std::string name = StrategyName(strategy);
    EXPECT_NE(reason.find(name), std::string::npos) << name << " in: " << reason;
    // One frame is enough, since only the acceptance of the name is tested, not the play.
    const ProcessOutcome run = Run({"--headless", "--bot", "--strategy", name, "--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
  }
}

}  // namespace
}  // namespace zv::testing
