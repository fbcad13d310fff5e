// Command-line parsing. Options take their value as the next argument or after "=".
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/sdl/IconPainter.h"

namespace zv {
namespace {

// Reads the whole text as one unsigned decimal number. std::from_chars skips no blanks and takes
// no plus sign, and for an unsigned type it takes no minus sign either, so " 5", "+5" and "-5" are
// all refused rather than wrapped or trimmed.
std::uint64_t ParseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Three ways to fail: no text, no number or one too large for 64 bits (ec is set), or something
  // left over. "12a" parses as 12 with ptr stopped at the "a", so only the comparison with end
  // catches it.
  if (text.empty() || ec != std::errc() || ptr != end)
    throw UsageError("--seed must be a whole number from 0 to 18446744073709551615, got '" + text + "'");
  return value;
}

// Uses strtod, so exponent forms such as "1e-2" are accepted as well as plain decimals.
double ParseFrameDuration(const std::string& text) {
  char* end = nullptr;
  // For empty text strtod is not called and end stays null; the check below tests for empty text
  // first, so that null pointer is not compared. The bounds there are written as negated
  // comparisons because every comparison with NaN is false: "nan" parses, then fails !(value >=
  // minimum) and is refused.
  const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
  // Bounded so that the clock's frame count and seconds stay far from overflowing, and a
  // frame stays a frame (longer than a second, the physics would catch up for ever).
  if (text.empty() || end != text.c_str() + text.size() || !(value >= LaunchOptions::kMinFrameSeconds) ||
      !(value <= LaunchOptions::kMaxFrameSeconds))
    throw UsageError("--frame-dt must be a number of seconds from 0.0001 to 1, got '" + text + "'");
  return value;
}

// The name is a parameter because several options share this parser, directly or through
// ParseAtMost, and the error has to say which one was wrong. Zero is refused here, unlike in
// ParseFrames.
std::int64_t ParseCount(const std::string& name, const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 1)
    throw UsageError(name + " must be a whole number of at least 1, got '" + text + "'");
  return value;
}

// Zero passes here because the parser does not know the mode yet: one --frames option serves the
// window, the screenshot and the bot. The bot's stricter minimum of 1 is a rule in kRules, checked
// once the whole line is read.
std::int64_t ParseFrames(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < 0)
    throw UsageError("--frames must be a whole number of frames, 0 or more, got '" + text + "'");
  return value;
}

// A text that does not parse and a valid time outside the range DeviceClock accepts end in the
// same error, which states both the format and the range. The first test must come first, since it
// guards the dereference in the second.
LocalDateTime ParseClock(const std::string& text) {
  const auto clock = LocalDateTime::Parse(text);
  if (!clock || !DeviceClock::InRange(*clock))
    throw UsageError("--clock must be a local date and time YYYY-MM-DDTHH:MM:SS " + DeviceClock::RangeText() +
                     ", got '" + text + "'");
  return *clock;
}

// A number too large for an int sets ec, so it gets the same range error as one just past
// kMaxSize.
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

// Splits at the first lowercase "x": for "1080x1920" x is 4, so the parts are "1080" and "1920".
// "1080x" fails on its empty second part, and "1x2x3" fails because "2x3" is not a number to its
// end.
LaunchOptions::ScreenSize ParseScreen(const std::string& text) {
  LaunchOptions::ScreenSize size;
  const auto x = text.find('x');
  // Parses one side in place; from_chars works on a pointer range, so the part needs no
  // terminating null and no copy. The number may be stored in the size before the range test
  // refuses it, which does no harm because a refusal throws and the half-filled size is dropped.
  const auto number = [&](std::string_view part, int& into) {
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), into);
    return !part.empty() && ec == std::errc() && ptr == part.data() + part.size() && into >= 1 &&
           into <= 16384;
  };
  const std::string_view all(text);
  // The npos test has to come first. Without it, x + 1 would wrap to 0 and both parts would be the
  // whole text, so a plain "1080" would be taken as 1080x1080.
  if (x == std::string::npos || !number(all.substr(0, x), size.width) ||
      !number(all.substr(x + 1), size.height))
    throw UsageError("--screen must be WIDTHxHEIGHT in pixels, each 1 to 16384, got '" + text + "'");
  return size;
}

// "greedy, random or centre": the default first, then the others in the table's order.
std::string StrategyChoices() {
  // The default is read from a fresh LaunchOptions rather than named here, so the error text
  // follows if that default changes.
  const BotStrategy byDefault = LaunchOptions{}.strategy;
  std::vector<std::string> names{StrategyName(byDefault)};
  for (BotStrategy s : kBotStrategies)
    if (s != byDefault) names.emplace_back(StrategyName(s));
  std::string text = names.front();
  // The separator goes before each name after the first, and the last one gets " or ". With five
  // names, i runs from 1 to 4 and i = 4 is the last: "greedy, random, centre, careless or skilled"
  // when greedy is the default.
  for (std::size_t i = 1; i < names.size(); ++i) text += (i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

// The match is exact and case-sensitive, so "Greedy" is refused. The choices in the message come
// from the same table that ParseStrategy searches.
BotStrategy ParseStrategyOption(const std::string& text) {
  if (const auto strategy = ParseStrategy(text)) return *strategy;
  throw UsageError("--strategy must be " + StrategyChoices() + ", got '" + text + "'");
}

// ParseCount supplies the lower bound of 1, this adds the upper one. The comparison is made on the
// 64-bit value before it is narrowed: since most is an int, whatever passes fits the cast. With
// most = 1024, "1024" is accepted and "1025" throws.
int ParseAtMost(const std::string& name, const std::string& text, int most) {
  const std::int64_t value = ParseCount(name, text);
  if (value > most)
    throw UsageError(name + " must be at most " + std::to_string(most) + ", got '" + text + "'");
  return static_cast<int>(value);
}

// An empty path is refused because the rest of the parser reads an empty path as "option not
// given": "--icon=" would otherwise run as if --icon were absent. The path is only stored; whether
// it exists or can be written is not checked here.
void SetPath(std::string& field, const std::string& text, const char* whenEmpty) {
  if (text.empty()) throw UsageError(whenEmpty);
  field = text;
}

// A command line as it is read: the options, and what the checks of their combinations need.
struct Line {
  // Starts with the defaults of LaunchOptions; a field keeps its default unless an option on the
  // line overwrites it.
  LaunchOptions options;
  bool notifications = false;  // the `notifications` subcommand came first
  // Presence is recorded apart from the value for --size and --strategy: their fields in options
  // already hold defaults, so the value alone cannot tell "--strategy greedy" from no --strategy
  // at all, and the rules need to know.
  bool help = false, drive = false, bot = false, sized = false, strategyGiven = false;
  // Lets the icon rule refuse company without listing every other option: it expects 1 for --icon
  // alone and 2 with --size. A repeated option counts again, so "--icon a.png --icon b.png" gives
  // 2 without --size and is refused.
  int given = 0;  // options on the line, subcommand and values not counted
  // Relies on SetPath having refused an empty value; the same holds for screenshot().
  bool icon() const { return !options.iconPath.empty(); }
  bool screenshot() const { return !options.screenshotPath.empty(); }
  // --drive, --headless or `notifications`: a line that opens no window.
  bool windowless() const { return drive || options.headless || notifications; }
};

// One option: its name, whether it takes a value, and what it does to the line (the value is
// empty for a flag).
struct Option {
  // A view of a string literal in the tables, so it stays valid for the whole program.
  std::string_view name;
  bool takesValue;
  // A plain function pointer, which only a lambda without captures converts to; this lets the
  // tables be constexpr. Whatever an option needs must therefore come through line or value. It
  // throws UsageError when the value is bad.
  void (*apply)(Line& line, const std::string& value);
};

// Each name appears once, so the order of entries does not affect parsing. Entries overwrite what
// they set, so when an option is repeated its last value wins. An option that depends on others
// must not check them in its lambda, as they may still follow on the line; such checks belong in
// kRules.
constexpr Option kOptions[] = {
    {"--help", false, [](Line& l, const std::string&) { l.help = true; }},
    {"-h", false, [](Line& l, const std::string&) { l.help = true; }},
    {"--headless", false, [](Line& l, const std::string&) { l.options.headless = true; }},
    {"--drive", false, [](Line& l, const std::string&) { l.drive = true; }},
    {"--bot", false, [](Line& l, const std::string&) { l.bot = true; }},
    {"--soak", false, [](Line& l, const std::string&) { l.options.soak = true; }},
    {"--runs", true, [](Line& l, const std::string& v) { l.options.botRuns = ParseCount("--runs", v); }},
    // One option for the bot, the window and screenshots; each mode checks its own range.
    {"--frames", true,
     [](Line& l, const std::string& v) { l.options.frames = l.options.botFrames = ParseFrames(v); }},
    {"--strategy", true,
     [](Line& l, const std::string& v) {
       l.options.strategy = ParseStrategyOption(v);
       l.strategyGiven = true;
     }},
    {"--seed", true, [](Line& l, const std::string& v) { l.options.seed = ParseSeed(v); }},
    {"--data-dir", true,
     [](Line& l, const std::string& v) { SetPath(l.options.dataDir, v, "--data-dir must name a folder"); }},
    {"--frame-dt", true,
     [](Line& l, const std::string& v) { l.options.frameDuration = ParseFrameDuration(v); }},
    {"--clock", true, [](Line& l, const std::string& v) { l.options.clock = ParseClock(v); }},
    {"--screenshot", true,
     [](Line& l, const std::string& v) {
       SetPath(l.options.screenshotPath, v, "--screenshot must name a PNG file to write");
     }},
    {"--icon", true,
     [](Line& l, const std::string& v) {
       SetPath(l.options.iconPath, v, "--icon must name a PNG file to write");
     }},
    {"--size", true,
     [](Line& l, const std::string& v) {
       l.options.iconSize = ParseIconSize(v);
       l.sized = true;
     }},
    {"--script", true,
     [](Line& l, const std::string& v) {
       SetPath(l.options.scriptPath, v, "--script must name a file of driver requests");
     }},
    {"--record", true,
     [](Line& l, const std::string& v) {
       SetPath(l.options.recordPath, v, "--record must name the file to write the session to");
     }},
    {"--screen", true, [](Line& l, const std::string& v) { l.options.screen = ParseScreen(v); }},
};

// `balance [--runs N] [--jobs N] [--cut-minutes N] [--out DIR]`, after the subcommand.
constexpr Option kBalanceOptions[] = {
    {"--runs", true, [](Line& l, const std::string& v) { l.options.balanceRuns = ParseCount("--runs", v); }},
    {"--jobs", true,
     [](Line& l, const std::string& v) { l.options.balanceJobs = ParseAtMost("--jobs", v, 1024); }},
    {"--cut-minutes", true,
     [](Line& l, const std::string& v) {
       l.options.balanceCutMinutes = ParseAtMost("--cut-minutes", v, 600);
     }},
    {"--out", true,
     [](Line& l, const std::string& v) { SetPath(l.options.balanceOut, v, "--out must name a folder"); }},
};

// A combination that cannot run, and why; checked in this order, the first one found is reported.
struct Rule {
  // True when the line must be refused, not when it is fine.
  bool (*broken)(const Line& line);
  const char* message;
};

// Order decides the message when several rules are broken: "--icon a.png --runs 5" is told that
// --runs needs --bot, because that rule stands before the icon rule. The rules also apply to a
// line with --help, so a bad combination is reported instead of the help. The lines of 'balance'
// do not pass through here.
constexpr Rule kRules[] = {
    {[](const Line& l) { return l.notifications && l.drive; },
     "'notifications' cannot be combined with --drive"},
    {[](const Line& l) { return l.notifications && l.bot; }, "'notifications' cannot be combined with --bot"},
    {[](const Line& l) { return l.bot && l.drive; }, "--bot and --drive exclude each other"},
    {[](const Line& l) { return l.options.botRuns && l.options.botFrames; },
     "--runs and --frames exclude each other"},
    {[](const Line& l) { return l.bot && l.options.frames && *l.options.frames < 1; },
     "--frames must be a whole number of at least 1 with --bot, got '0'"},
    {[](const Line& l) { return !l.bot && l.strategyGiven; }, "--strategy needs --bot"},
    {[](const Line& l) { return !l.bot && l.options.botRuns; }, "--runs needs --bot"},
    {[](const Line& l) { return !l.bot && l.options.soak; }, "--soak needs --bot"},
    {[](const Line& l) { return l.sized && !l.icon(); },
     "--size is the side of the icon; it needs --icon FILE"},
    {[](const Line& l) { return l.icon() && (l.given != (l.sized ? 2 : 1) || l.notifications); },
     "--icon draws the icon and nothing else; it takes only --size N"},
    {[](const Line& l) { return l.screenshot() && (l.bot || l.windowless()); },
     "--screenshot draws offscreen by itself; it cannot be combined with --headless, --drive, --bot or "
     "'notifications'"},
    {[](const Line& l) { return !l.bot && l.options.frames && l.windowless(); },
     "--frames goes with the window, --screenshot or --bot, not with --headless, --drive or 'notifications'"},
    {[](const Line& l) { return !l.bot && !l.options.scriptPath.empty() && l.windowless(); },
     "--script goes with the window, --screenshot or --bot, not with --headless, --drive or 'notifications'"},
    {[](const Line& l) { return l.bot && !l.options.scriptPath.empty(); },
     "--script cannot be combined with --bot"},
    {[](const Line& l) {
       // The bot has to be named beside windowless(), which does not cover it: Parse turns
       // headless on for --bot only after the rules have run.
       return !l.options.recordPath.empty() && (l.bot || l.screenshot() || l.windowless());
     },
     "--record records a window session; it cannot be combined with --headless, --drive, --bot, "
     "--screenshot or 'notifications'"},
    {[](const Line& l) { return !l.options.recordPath.empty() && !l.options.scriptPath.empty(); },
     "--record and --script exclude each other (a script's requests are not the player's inputs)"},
};

// The mode a line runs, by precedence: the first that applies (none: Play).
struct ModeRule {
  // A test on the finished line; unlike Rule::broken, true here selects the entry.
  bool (*applies)(const Line& line);
  LaunchOptions::Mode mode;
};

// After kRules has passed, Help is the one mode that can still coincide with another, as in
// "--drive --help", so it has to stay first. The other modes exclude each other by rule; a new
// mode needs such rules or a deliberate place in this order.
constexpr ModeRule kModes[] = {
    {[](const Line& l) { return l.help; }, LaunchOptions::Mode::Help},
    {[](const Line& l) { return l.notifications; }, LaunchOptions::Mode::Notifications},
    {[](const Line& l) { return l.drive; }, LaunchOptions::Mode::Drive},
    {[](const Line& l) { return l.bot; }, LaunchOptions::Mode::Bot},
    {[](const Line& l) { return l.icon(); }, LaunchOptions::Mode::Icon},
    {[](const Line& l) { return l.screenshot(); }, LaunchOptions::Mode::Screenshot},
};

// Falling through to Play is normal and covers --headless given alone: the mode is then Play with
// options.headless set, and the caller has to look at both.
LaunchOptions::Mode ModeOf(const Line& line) {
  for (const ModeRule& rule : kModes)
    if (rule.applies(line)) return rule.mode;
  return LaunchOptions::Mode::Play;
}

// An argument split at its first "=" when it is a "--" option: the name and the inline value.
std::pair<std::string, std::optional<std::string>> SplitOption(const std::string& arg) {
  // Only the first "=" splits, so a value may contain more: "--data-dir=a=b" gives "--data-dir"
  // and "a=b". "--runs=" gives an empty value, which is not the same as nullopt, where the value
  // is still to be taken from the next argument.
  const auto eq = arg.find('=');
  // Arguments with a single dash or none are kept whole, so "-h=1" is looked up under that full
  // text and ends as an unknown argument.
  if (!arg.starts_with("--") || eq == std::string::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// The option's value: after "=", or the next argument (moving `i` past it); empty for a flag.
std::string ValueOf(const Option& option, const std::string& name,
                    const std::optional<std::string>& inlineValue, const std::vector<std::string>& args,
                    std::size_t& i) {
  if (!option.takesValue) {
    // Tests that a value is present, not that it has text, so "--bot=" is refused too.
    if (inlineValue) throw UsageError("option " + name + " takes no value");
    return {};
  }
  if (inlineValue) return *inlineValue;
  if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
  // The next argument is taken as it stands, even when it looks like an option: "--data-dir --bot"
  // names a folder "--bot". i is the caller's loop index, moved onto the value here so that the
  // loop's own increment then steps past it.
  return args[++i];
}

// The entry of `table` named `name`; null for none.
const Option* Find(std::span<const Option> table, std::string_view name) {
  // Names must match in full; a shortened "--run" finds nothing. The pointer leads into the
  // caller's table, so it lives as long as that table does.
  for (const Option& option : table)
    if (option.name == name) return &option;
  return nullptr;
}

// Applies the options of `args` from `first` on, in order; `context` follows the argument in the
// error for one that is not in `table`.
void ApplyOptions(const std::vector<std::string>& args, std::size_t first, std::span<const Option> table,
                  const std::string& context, Line& line) {
  // The index moves by one for a flag or an inline value and by two for a separate value. For
  // "--bot --runs 5", i is 0, then 1, ValueOf moves it to 2, and the loop ends at 3 with given =
  // 2.
  for (std::size_t i = first; i < args.size(); ++i) {
    const auto [name, inlineValue] = SplitOption(args[i]);
    const Option* option = Find(table, name);
    // Quotes the argument as typed, including any "=value", rather than the split name.
    if (!option) throw UsageError("unknown argument '" + args[i] + "'" + context + " (see zelvora --help)");
    // ValueOf runs before apply does, so a missing or unwanted value is reported before the option
    // changes the line.
    option->apply(line, ValueOf(*option, name, inlineValue, args, i));
    ++line.given;
  }
}

}  // namespace

// Works in three stages: ApplyOptions fills a Line from left to right, kRules judges the finished
// line, then ModeOf picks the mode. Keeping the checks out of the first stage makes the order of
// different options irrelevant: "--runs 5 --bot" and "--bot --runs 5" give the same result. The
// first problem found throws UsageError, so the caller gets complete options or none.
LaunchOptions CommandLine::Parse(const std::vector<std::string>& args) {
  // A subcommand counts only as the first argument; "--seed 3 notifications" fails as an unknown
  // argument. The test for empty guards front(), which must not be called on an empty vector.
  const std::string subcommand = args.empty() ? std::string() : args.front();
  Line line;
  // 'balance' has its own small table and returns before the rules and ModeOf, so it sets its mode
  // itself. Options of the main table, --help and --seed included, are unknown arguments after it.
  if (subcommand == "balance") {
    ApplyOptions(args, 1, kBalanceOptions, " for 'balance'", line);
    line.options.mode = LaunchOptions::Mode::Balance;
    return line.options;
  }
  line.notifications = subcommand == "notifications";
  // Starts at 1 to step over the subcommand, which is not in the table and would be refused as
  // unknown. 'notifications' shares the main table, so what does not go with it has to be refused
  // by kRules.
  ApplyOptions(args, line.notifications ? 1 : 0, kOptions, "", line);
  // Runs before headless is implied below, so windowless() still reflects what was typed on the
  // line.
  for (const Rule& rule : kRules)
    if (rule.broken(line)) throw UsageError(rule.message);
  // The headless backend is the only one that can be driven for now, so --drive implies it;
  // the bot plays headless too.
  if (line.drive || line.bot) line.options.headless = true;
  line.options.mode = ModeOf(line);
  return line.options;
}

// Skips argv[0], the program's name. With nothing after it the list is empty, which parses to Play
// with the default options.
LaunchOptions CommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Copies each argument into a string, so the parsed options do not depend on argv.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// The text is written by hand: names, defaults and limits here, such as 16 to 4096 for --size, are
// not taken from the tables or constants. A change to an option, a range or a strategy has to be
// repeated here.
std::string CommandLine::Usage() {
  // One literal made of adjacent pieces that the compiler joins, so a line ends only where a "\n"
  // stands; the --clock format, for example, continues the line begun in the piece before it.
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
