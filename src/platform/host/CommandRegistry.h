// The automation driver's command table, and what a command handler gets to work with.
// Each module adds its commands with one Register...Commands(CommandRegistry&) function, called
// from RegisterDriverCommands (src/app/commands/Commands.cpp).
//
// A handler:
//   registry.Add("spawn", [](const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
//     const std::int64_t tier = args.Int("tier", 2, 2048);   // throws CommandError on bad input
//     const double x = args.Number("x"), y = args.Number("y");
//     ... change the game ...
//     answer["id"] = 7;                                     // "ok": true is added by the driver
//   });
// Read and check every field, and resolve every object, before changing anything: a command
// that throws CommandError must leave the app as it was. Handlers run on the main thread,
// between frames.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/OrderedJson.h"
#include "platform/host/DriverHost.h"

namespace zv {

class Engine;
class SceneObject;

// Requests and answers keep their fields in insertion order, so answers read as documented.
using CommandAnswer = OrderedJson;

// Thrown by handlers and the field helpers; its one-line message becomes the answer's "error".
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields of one request, with typed readers that all report errors the same way:
//   "missing field 'n'", "field 'n' must be an integer ≥ 0",
//   "value out of range: field 'n' must be an integer ≥ 0, got -1".
// An optional field that is absent or null reads as its fallback.
class CommandArgs {
 public:
  static constexpr std::int64_t kNoMin = std::numeric_limits<std::int64_t>::min();
  static constexpr std::int64_t kNoMax = std::numeric_limits<std::int64_t>::max();
  static constexpr double kNoLow = -std::numeric_limits<double>::infinity();
  static constexpr double kNoHigh = std::numeric_limits<double>::infinity();
  // Bounds of positions: world coordinates in units; screen coordinates in screen sizes
  // either side of the origin. Far beyond any view, and far inside what the physics' floats hold.
  static constexpr double kWorldLimit = 1000;
  static constexpr double kScreenLimit = 10;

  explicit CommandArgs(const CommandAnswer& request) : request_(request) {}

  // Whole numbers (a JSON number with no fractional part), within [min, max].
  std::int64_t Int(std::string_view name, std::int64_t min = kNoMin, std::int64_t max = kNoMax) const;
  std::int64_t OptionalInt(std::string_view name, std::int64_t fallback, std::int64_t min = kNoMin,
                           std::int64_t max = kNoMax) const;
  // Any JSON number, within [low, high].
  double Number(std::string_view name, double low = kNoLow, double high = kNoHigh) const;
  double OptionalNumber(std::string_view name, double fallback, double low = kNoLow,
                        double high = kNoHigh) const;
  std::string String(std::string_view name) const;
  std::string OptionalString(std::string_view name, std::string fallback) const;
  // A string that must be one of `choices`.
  std::string OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const;
  std::string OptionalOneOf(std::string_view name, std::string fallback,
                            std::initializer_list<std::string_view> choices) const;
  bool Bool(std::string_view name) const;
  bool OptionalBool(std::string_view name, bool fallback) const;
  // A JSON object field ({"values": {...}}).
  const CommandAnswer& Object(std::string_view name) const;
  // The raw value, or nullptr when absent or null.
  const CommandAnswer* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  // Builders for the two error texts, for checks the readers above cannot express.
  [[noreturn]] static void Mistyped(std::string_view name, std::string_view expected);
  [[noreturn]] static void OutOfRange(std::string_view name, std::string_view expected,
                                      const CommandAnswer& got);

  const CommandAnswer& request() const { return request_; }

 private:
  const CommandAnswer& Require(std::string_view name) const;
  const CommandAnswer& request_;
};

// What an error quotes of a text from a request (a path, a name, a value): the text itself
// up to kMaxQuotedChars characters (UTF-8), else its start and "… (N bytes)", so that a
// megabyte-long name cannot make a megabyte-long answer.
inline constexpr std::size_t kMaxQuotedChars = 200;
std::string Excerpt(std::string_view text);

// A float as the shortest decimal that reads back as the same float (0.1f answers 0.1, not
// 0.10000000149011612), for positions and velocities in answers.
double AnswerNumber(float value);

// Object lookup by driver path ("A/B/C" from a scene root, "*/B/C" the first active match).
// Throws CommandError "unknown object path: X" / "object not active: X".
SceneObject& ObjectAt(Engine& engine, std::string_view path);
SceneObject& ActiveObjectAt(Engine& engine, std::string_view path);

class CommandRegistry {
 public:
  using Handler = std::function<void(const CommandArgs& args, CommandAnswer& answer, DriverHost& host)>;
  // Runs after every launch (the first and each relaunch): the engine exists, its clock and
  // facts are set, and no scene is loaded yet. For state the driver keeps outside the app.
  using LaunchHook = std::function<void(Engine& engine)>;

  // Adds a command. Adding a name twice is a programming error (std::logic_error).
  void Add(std::string name, Handler handler);
  // Adds fields to the answer of a command added before: `more` runs after its handler. For a
  // module that knows more about what a generic command reports. An unknown name is a
  // programming error (std::logic_error).
  void Extend(std::string_view name, Handler more);
  const Handler* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  std::vector<std::string> names() const;

  void AddLaunchHook(LaunchHook hook) { launchHooks_.push_back(std::move(hook)); }
  void RunLaunchHooks(Engine& engine) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<LaunchHook> launchHooks_;
};

}  // namespace zv
