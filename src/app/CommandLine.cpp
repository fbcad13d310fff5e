// Command-line parsing. Options take their value as the next argument or after "=".
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0)
    throw UsageError("--frame-dt must be a number of seconds greater than 0, got '" + text + "'");
  return value;
}

LocalDateTime ParseClock(const std::string& text) {
  const auto clock = LocalDateTime::Parse(text);
  if (!clock) throw UsageError("--clock must be a local date and time YYYY-MM-DDTHH:MM:SS, got '" + text + "'");
  return *clock;
}

}  // namespace

LaunchOptions CommandLine::Parse(const std::vector<std::string>& args) {
  LaunchOptions options;
  bool help = false, drive = false;
  // A subcommand comes first; the options after it are the usual ones.
  const bool notifications = !args.empty() && args.front() == "notifications";
  for (std::size_t i = notifications ? 1 : 0; i < args.size(); ++i) {
    std::string name = args[i];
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
    } else if (name == "--seed") {
      options.seed = ParseSeed(value());
    } else if (name == "--data-dir") {
      options.dataDir = value();
      if (options.dataDir.empty()) throw UsageError("--data-dir must name a folder");
    } else if (name == "--frame-dt") {
      options.frameDuration = ParseFrameDuration(value());
    } else if (name == "--clock") {
      options.clock = ParseClock(value());
    } else {
      throw UsageError("unknown argument '" + args[i] + "' (see zelvora --help)");
    }
  }
  if (notifications && drive) throw UsageError("'notifications' cannot be combined with --drive");
  // The headless backend is the only one that can be driven for now, so --drive implies it.
  if (drive) options.headless = true;
  options.mode = help            ? LaunchOptions::Mode::Help
                 : notifications ? LaunchOptions::Mode::Notifications
                 : drive         ? LaunchOptions::Mode::Drive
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
         "  zelvora [--seed N] [--data-dir DIR]\n"
         "      Play. (Until the window is built: a short headless demo, printed on standard output.)\n"
         "  zelvora --headless --drive [--seed N] [--data-dir DIR] [--frame-dt S] [--clock YYYY-MM-DDTHH:MM:SS]\n"
         "      Automation driver: one JSON request per line on standard input, one JSON answer\n"
         "      per line on standard output. Ends at end of input or {\"cmd\": \"quit\"}.\n"
         "  zelvora notifications [--data-dir DIR]\n"
         "      Lists the scheduled local notifications: local fire time, id, title and text.\n"
         "  zelvora --help\n"
         "\n"
         "Options:\n"
         "  --seed N        seed of the game's random generator (default 1)\n"
         "  --data-dir DIR  folder of everything the game stores (default: $XDG_DATA_HOME/zelvora or\n"
         "                  ~/.local/share/zelvora; with --drive a new temporary folder, removed at exit)\n"
         "  --frame-dt S    unscaled seconds per frame (default 1/60)\n"
         "  --clock T       the device's local time at start (default: the real local time)\n"
         "\n"
         "Environment: ZELVORA_CONFIG_DIR overrides the folder of the shipped configuration.\n";
}

}  // namespace zv
