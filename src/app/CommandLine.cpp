// Command-line parsing. Options take their value as the next argument or after "=".
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/sdl/IconPainter.h"

namespace zv {
namespace {

std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw UsageError("--seed must be a whole number from 0 to 18446744073709551615, got '" + text + "'");
  return value;
}

double ParseFrameDuration(const std::string& text) {
  char* end = nullptr;
  const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  // Bounded so that the clock's frame count and seconds stay far from overflowing, and a
  // frame stays a frame (longer than a second, the physics would catch up for ever).
  if (text.empty() || end != text.c_str() + text.size() || !(value >= LaunchOptions::kMinFrameSeconds) ||
      !(value <= LaunchOptions::kMaxFrameSeconds))
    throw UsageError("--frame-dt must be a number of seconds from 0.0001 to 1, got '" + text + "'");
  return value;
}

std::int64_t ParseCount(const std::string& name, const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 1)
    throw UsageError(name + " must be a whole number of at least 1, got '" + text + "'");
  return value;
}

std::int64_t ParseFrames(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0)
    throw UsageError("--frames must be a whole number of frames, 0 or more, got '" + text + "'");
  return value;
}

LocalDateTime ParseClock(const std::string& text) {
  const auto clock = LocalDateTime::Parse(text);
  if (!clock || !DeviceClock::InRange(*clock))
    throw UsageError("--clock must be a local date and time YYYY-MM-DDTHH:MM:SS " + DeviceClock::RangeText() +
                     ", got '" + text + "'");
  return *clock;
}

int ParseIconSize(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < IconPainter::kMinSize ||
      value > IconPainter::kMaxSize)
    throw UsageError("--size must be a whole number of pixels from " + std::to_string(IconPainter::kMinSize) +
                     " to " + std::to_string(IconPainter::kMaxSize) + ", got '" + text + "'");
  return value;
}

LaunchOptions::ScreenSize ParseScreen(const std::string& text) {
  LaunchOptions::ScreenSize size;
  const auto x = text.find('x');
  const auto number = [&](std::string_view part, int& into) {
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), into);
    return !part.empty() && ec == std::errc() && ptr == part.data() + part.size() && into >= 1 &&
           into <= 16384;
  };
  const std::string_view all(text);
  if (x == std::string::npos || !number(all.substr(0, x), size.width) ||
      !number(all.substr(x + 1), size.height))
    throw UsageError("--screen must be WIDTHxHEIGHT in pixels, each 1 to 16384, got '" + text + "'");
  return size;
}

// `balance [--runs N] [--jobs N] [--cut-minutes N] [--out DIR]`, the arguments after the subcommand.
LaunchOptions ParseBalance(const std::vector<std::string>& args) {
  LaunchOptions options;
  options.mode = LaunchOptions::Mode::Balance;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i], text;
    if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
      text = name.substr(eq + 1);
      name.erase(eq);
    } else if (name == "--runs" || name == "--jobs" || name == "--out" || name == "--cut-minutes") {
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      text = args[++i];
    }
    if (name == "--runs") {
      options.balanceRuns = ParseCount(name, text);
    } else if (name == "--jobs") {
      const std::int64_t jobs = ParseCount(name, text);
      if (jobs > 1024) throw UsageError("--jobs must be at most 1024, got '" + text + "'");
      options.balanceJobs = static_cast<int>(jobs);
    } else if (name == "--cut-minutes") {
      const std::int64_t minutes = ParseCount(name, text);
      if (minutes > 600) throw UsageError("--cut-minutes must be at most 600, got '" + text + "'");
      options.balanceCutMinutes = static_cast<int>(minutes);
    } else if (name == "--out") {
      if (text.empty()) throw UsageError("--out must name a folder");
      options.balanceOut = text;
    } else {
      throw UsageError("unknown argument '" + args[i] + "' for 'balance' (see zelvora --help)");
    }
  }
  return options;
}

}  // namespace

LaunchOptions CommandLine::Parse(const std::vector<std::string>& args) {
  if (!args.empty() && args.front() == "balance") return ParseBalance(args);
  LaunchOptions options;
  bool help = false, drive = false, bot = false, sized = false, strategyGiven = false;
  int given = 0;  // options on the line
  // A subcommand comes first; the options after it are the usual ones.
  const bool notifications = !args.empty() && args.front() == "notifications";
  for (std::size_t i = notifications ? 1 : 0; i < args.size(); ++i) {
    std::string name = args[i];
    ++given;
    std::optional<std::string> inlineValue;
    if (name.starts_with("--")) {
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.erase(eq);
      }
    }
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
      return args[++i];
    };
    auto flag = [&](bool& target) {
      if (inlineValue) throw UsageError("option " + name + " takes no value");
      target = true;
    };
    if (name == "--help" || name == "-h") {
      flag(help);
    } else if (name == "--headless") {
      flag(options.headless);
    } else if (name == "--drive") {
      flag(drive);
    } else if (name == "--bot") {
      flag(bot);
    } else if (name == "--runs") {
      options.botRuns = ParseCount(name, value());
    } else if (name == "--frames") {
      // One option for the bot, the window and screenshots; each mode checks its own range.
      options.frames = ParseFrames(value());
      options.botFrames = *options.frames;
    } else if (name == "--soak") {
      flag(options.soak);
    } else if (name == "--strategy") {
      const std::string text = value();
      const auto strategy = ParseStrategy(text);
      if (!strategy)
        throw UsageError("--strategy must be greedy, random, centre, careless or skilled, got '" + text +
                         "'");
      options.strategy = *strategy;
      strategyGiven = true;
    } else if (name == "--seed") {
      options.seed = ParseSeed(value());
    } else if (name == "--data-dir") {
      options.dataDir = value();
      if (options.dataDir.empty()) throw UsageError("--data-dir must name a folder");
    } else if (name == "--frame-dt") {
      options.frameDuration = ParseFrameDuration(value());
    } else if (name == "--clock") {
      options.clock = ParseClock(value());
    } else if (name == "--screenshot") {
      options.screenshotPath = value();
      if (options.screenshotPath.empty()) throw UsageError("--screenshot must name a PNG file to write");
    } else if (name == "--icon") {
      options.iconPath = value();
      if (options.iconPath.empty()) throw UsageError("--icon must name a PNG file to write");
    } else if (name == "--size") {
      options.iconSize = ParseIconSize(value());
      sized = true;
    } else if (name == "--script") {
      options.scriptPath = value();
      if (options.scriptPath.empty()) throw UsageError("--script must name a file of driver requests");
    } else if (name == "--record") {
      options.recordPath = value();
      if (options.recordPath.empty()) throw UsageError("--record must name the file to write the session to");
    } else if (name == "--screen") {
      options.screen = ParseScreen(value());
    } else {
      throw UsageError("unknown argument '" + args[i] + "' (see zelvora --help)");
    }
  }
  if (notifications && drive) throw UsageError("'notifications' cannot be combined with --drive");
  if (notifications && bot) throw UsageError("'notifications' cannot be combined with --bot");
  if (bot && drive) throw UsageError("--bot and --drive exclude each other");
  if (options.botRuns && options.botFrames) throw UsageError("--runs and --frames exclude each other");
  if (bot && options.frames && *options.frames < 1)
    throw UsageError("--frames must be a whole number of at least 1 with --bot, got '0'");
  if (!bot && strategyGiven) throw UsageError("--strategy needs --bot");
  if (!bot && (options.botRuns || options.soak))
    throw UsageError(std::string(options.botRuns ? "--runs" : "--soak") + " needs --bot");
  const bool screenshot = !options.screenshotPath.empty();
  const bool icon = !options.iconPath.empty();
  if (sized && !icon) throw UsageError("--size is the side of the icon; it needs --icon FILE");
  if (icon && (given != (sized ? 2 : 1) || notifications))
    throw UsageError("--icon draws the icon and nothing else; it takes only --size N");
  if (screenshot && (drive || bot || options.headless || notifications))
    throw UsageError(
        "--screenshot draws offscreen by itself; it cannot be combined with --headless, --drive, --bot "
        "or 'notifications'");
  if (!bot && (options.frames || !options.scriptPath.empty()) && (drive || options.headless || notifications))
    throw UsageError(
        std::string(options.frames ? "--frames" : "--script") +
        " goes with the window, --screenshot or --bot, not with --headless, --drive or 'notifications'");
  if (bot && !options.scriptPath.empty()) throw UsageError("--script cannot be combined with --bot");
  if (!options.recordPath.empty() && (drive || bot || options.headless || screenshot || notifications))
    throw UsageError(
        "--record records a window session; it cannot be combined with --headless, --drive, --bot, "
        "--screenshot or 'notifications'");
  if (!options.recordPath.empty() && !options.scriptPath.empty())
    throw UsageError(
        "--record and --script exclude each other (a script's requests are not the player's inputs)");
  // The headless backend is the only one that can be driven for now, so --drive implies it;
  // the bot plays headless too.
  if (drive || bot) options.headless = true;
  options.mode = help            ? LaunchOptions::Mode::Help
                 : notifications ? LaunchOptions::Mode::Notifications
                 : drive         ? LaunchOptions::Mode::Drive
                 : bot           ? LaunchOptions::Mode::Bot
                 : icon          ? LaunchOptions::Mode::Icon
                 : screenshot    ? LaunchOptions::Mode::Screenshot
                                 : LaunchOptions::Mode::Play;
  return options;
}

LaunchOptions CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

std::string CommandLine::Usage() {
  return "Usage:\n"
         "  zelvora [--seed N] [--data-dir DIR] [--frames N] [--script FILE | --record FILE]\n"
         "      Play in a window: mouse button or finger to aim and drop, Escape or closing the\n"
         "      window to quit, F12 for a screenshot in the data folder. Without a display (or\n"
         "      with --headless): the demo, the bot playing a short run headless.\n"
         "  zelvora --screenshot FILE [--frames N] [--script FILE] [--seed N] [--data-dir DIR]\n"
         "      Run the game offscreen (no display needed): the script's requests first (their\n"
         "      answers on standard output), then N frames (default 60), then write the game\n"
         "      view to FILE as a PNG.\n"
         "  zelvora --icon FILE [--size N]\n"
         "      Draw the application's icon, a ball of the game, N × N pixels (default 512, 16 to\n"
         "      4096), into FILE as a PNG. Needs no display.\n"
         "  zelvora --headless --drive [--seed N] [--data-dir DIR] [--frame-dt S] [--clock "
         "YYYY-MM-DDTHH:MM:SS]\n"
         "                            [--screen WxH]\n"
         "      Automation driver: one JSON request per line on standard input, one JSON answer\n"
         "      per line on standard output. Ends at end of input or {\"cmd\": \"quit\"}. Lines\n"
         "      starting with # are comments.\n"
         "  zelvora notifications [--data-dir DIR]\n"
         "      Lists the scheduled local notifications: local fire time, id, title and text.\n"
         "  zelvora --headless --bot [--seed N] [--runs N | --frames N] [--soak] [--strategy S]\n"
         "                          [--data-dir DIR]\n"
         "      The bot plays by itself: one line per run, then a summary. Default: one run.\n"
         "  zelvora balance [--runs N] [--jobs N] [--cut-minutes N] [--out DIR]\n"
         "      The bot plays N seeded runs (default 1000) with each strategy, each run from a fresh\n"
         "      game, on N worker processes (default: one per core), and writes the figures to DIR\n"
         "      (default build/balance): summary.json, runs.tsv, report.md, the plots' data and plots.gp.\n"
         "      Runs still going after --cut-minutes of game time (default 30) are cut there.\n"
         "  zelvora --help\n"
         "\n"
         "Options:\n"
         "  --seed N        seed of the game's random generator (default 1)\n"
         "  --data-dir DIR  folder of everything the game stores (default: $XDG_DATA_HOME/zelvora or\n"
         "                  ~/.local/share/zelvora; with --drive or --screenshot a new temporary\n"
         "                  folder, removed at exit); one copy of the game uses a folder at a time\n"
         "  --frame-dt S    unscaled seconds per frame, 0.0001 to 1 (default 1/60)\n"
         "  --clock T       the device's local time at start (default: the real local time)\n"
         "  --frames N      frames to run: the window then closes by itself, the bot stops\n"
         "  --script FILE   driver requests (one JSON object per line) to run right after launch, at game\n"
         "                  speed (default data folder: a temporary one)\n"
         "  --record FILE   write the window session's inputs to FILE as a driver script, with the\n"
         "                  command line that replays it (every frame then lasts --frame-dt)\n"
         "  --screen WxH    the screen's size in pixels: headless, the size the game sees (default\n"
         "                  1080x1920); in a window or a screenshot, the window's size at start\n"
         "                  (default 540x960)\n"
         "  --runs N        the bot stops after N finished runs\n"
         "  --strategy S    how the bot drops: greedy (aims for merges; the default), random or centre,\n"
         "                  each once the field has settled; or at a player's pace, 0.3-1.5 s after\n"
         "                  each new ball appears: careless (a random spot) or skilled (aimed, give\n"
         "                  or take 0.3 units)\n"
         "  --soak          the bot also checks every frame that no ball leaves the field, and that\n"
         "                  resident memory stays flat; exit code 1 when either fails\n"
         "\n"
         "Environment: ZELVORA_CONFIG_DIR overrides the folder of the shipped configuration; SDL's own\n"
         "variables (SDL_VIDEODRIVER, SDL_AUDIODRIVER, SDL_RENDER_DRIVER) choose its drivers.\n";
}

}  // namespace zv
