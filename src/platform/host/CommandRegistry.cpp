// Field readers and the command table. Every error text of a field comes from here, so all
// commands word their errors alike.
#include "platform/host/CommandRegistry.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/NumberText.h"

namespace zv {
namespace {

// Names go through Excerpt too, so an overlong field name is cut in the error text.
std::string Quoted(std::string_view name) { return "'" + Excerpt(name) + "'"; }

// The shortest text that reads back the same (0.1, not 0.10000000000000001).
std::string FormatNumber(double v) { return ShortestText(v); }

// noMin and noMax are the values that mean "no bound", and a side equal to its own is left out of
// the text. Limits 2 and 2048 give " between 2 and 2048"; a minimum of 0 with kNoMax gives " ≥ 0";
// two open sides give an empty string.
template <class T>
std::string Bounds(T min, T max, T noMin, T noMax, std::string (*format)(T)) {
  if (min != noMin && max != noMax) return " between " + format(min) + " and " + format(max);
  if (min != noMin) return " ≥ " + format(min);
  if (max != noMax) return " ≤ " + format(max);
  return "";
}

std::string FormatInt(std::int64_t v) { return std::to_string(v); }

std::string IntExpected(std::int64_t min, std::int64_t max) {
  return "an integer" + Bounds(min, max, CommandArgs::kNoMin, CommandArgs::kNoMax, &FormatInt);
}

std::string NumberExpected(double low, double high) {
  return "a number" + Bounds(low, high, CommandArgs::kNoLow, CommandArgs::kNoHigh, &FormatNumber);
}

std::string ChoicesExpected(std::initializer_list<std::string_view> choices) {
  std::string text = "one of";
  const char* sep = " ";
  for (std::string_view c : choices) {
    text += sep;
    // dump() puts each choice in JSON quotes and escapes it, so the list reads like the values a
    // request would hold: one of "a", "b".
    text += CommandAnswer(std::string(c)).dump();
    sep = ", ";
  }
  return text;
}

// Reads a whole JSON number as int64; 3.0 counts as whole, 3.5 does not.
bool ReadWhole(const CommandAnswer& v, std::int64_t& out, bool& tooBig) {
  tooBig = false;
  // The unsigned test must come first: is_number_integer() is also true for unsigned values, and
  // reading one above kNoMax as int64 would not keep its value.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(CommandArgs::kNoMax)) {
      // tooBig tells Int that the value is a whole number that does not fit, which it reports as
      // out of range instead of as a wrong type.
      tooBig = true;
      return false;
    }
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    out = v.get<std::int64_t>();
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 3.0 equals its floor and passes; 3.5 differs from 3 and fails with tooBig still false, so
    // Int answers "must be an integer". The finite test is needed because infinity equals its own
    // floor.
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) {
      tooBig = true;
      return false;
    }
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

}  // namespace

// Counts characters by their lead bytes, since UTF-8 continuation bytes have the form 10xxxxxx.
// The loop stops on the lead byte of character 201, so the cut never splits a character. 300 ASCII
// letters become the first 200 and "… (300 bytes)", where the number is the size of the whole
// text.
std::string Excerpt(std::string_view text) {
  std::size_t chars = 0, cut = 0;
  for (; cut < text.size(); ++cut) {
    const bool continuation = (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
    if (!continuation && ++chars > kMaxQuotedChars) break;
  }
  if (cut == text.size()) return std::string(text);
  return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

void CommandArgs::Mistyped(std::string_view name, std::string_view expected) {
  throw CommandError("field " + Quoted(name) + " must be " + std::string(expected));
}

// The replace handler matters here: with the default one, dump() throws its own exception on
// invalid UTF-8, and the caller would not get a CommandError.
void CommandArgs::OutOfRange(std::string_view name, std::string_view expected, const CommandAnswer& got) {
  throw CommandError("value out of range: field " + Quoted(name) + " must be " + std::string(expected) +
                     ", got " + Excerpt(got.dump(-1, ' ', false, CommandAnswer::error_handler_t::replace)));
}

const CommandAnswer* CommandArgs::Find(std::string_view name) const {
  if (!request_.is_object()) return nullptr;
  const auto it = request_.find(name);
  // A null field counts as absent, so Require calls it missing and the Optional readers use their
  // fallback.
  if (it == request_.end() || it->is_null()) return nullptr;
  return &*it;
}

const CommandAnswer& CommandArgs::Require(std::string_view name) const {
  const CommandAnswer* v = Find(name);
  if (!v) throw CommandError("missing field " + Quoted(name));
  return *v;
}

std::int64_t CommandArgs::Int(std::string_view name, std::int64_t min, std::int64_t max) const {
  const CommandAnswer& v = Require(name);
  const std::string expected = IntExpected(min, max);
  std::int64_t out = 0;
  bool tooBig = false;
  // With out of int64 range handled inside ReadWhole, the check below only compares against the
  // caller's limits. For Int("tier", 2, 2048), 1 is out of range, 3.5 is mistyped and 2048 passes.
  if (!ReadWhole(v, out, tooBig)) {
    if (tooBig) OutOfRange(name, expected, v);
    Mistyped(name, expected);
  }
  if (out < min || out > max) OutOfRange(name, expected, v);
  return out;
}

std::int64_t CommandArgs::OptionalInt(std::string_view name, std::int64_t fallback, std::int64_t min,
                                      std::int64_t max) const {
  // The fallback is returned without a range check, so a caller may pass one outside [min, max] to
  // mark an absent field.
  return Has(name) ? Int(name, min, max) : fallback;
}

double CommandArgs::Number(std::string_view name, double low, double high) const {
  const CommandAnswer& v = Require(name);
  const std::string expected = NumberExpected(low, high);
  if (!v.is_number()) Mistyped(name, expected);
  const double d = v.get<double>();
  // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
  // rejected as well.
  if (!(d >= low && d <= high)) OutOfRange(name, expected, v);
  return d;
}

double CommandArgs::OptionalNumber(std::string_view name, double fallback, double low, double high) const {
  return Has(name) ? Number(name, low, high) : fallback;
}

std::string CommandArgs::String(std::string_view name) const {
  const CommandAnswer& v = Require(name);
  if (!v.is_string()) Mistyped(name, "a string");
  return v.get<std::string>();
}

std::string CommandArgs::OptionalString(std::string_view name, std::string fallback) const {
  // The move is needed to avoid a copy, because a parameter named inside a conditional expression
  // is not moved implicitly.
  return Has(name) ? String(name) : std::move(fallback);
}

std::string CommandArgs::OneOf(std::string_view name, std::initializer_list<std::string_view> choices) const {
  const CommandAnswer& v = Require(name);
  const std::string expected = ChoicesExpected(choices);
  if (!v.is_string()) Mistyped(name, expected);
  std::string s = v.get<std::string>();
  for (std::string_view c : choices)
    if (s == c) return s;
  // OutOfRange is [[noreturn]], so the function needs no return after the loop.
  OutOfRange(name, expected, v);
}

std::string CommandArgs::OptionalOneOf(std::string_view name, std::string fallback,
                                       std::initializer_list<std::string_view> choices) const {
  return Has(name) ? OneOf(name, choices) : std::move(fallback);
}

bool CommandArgs::Bool(std::string_view name) const {
  const CommandAnswer& v = Require(name);
  if (!v.is_boolean()) Mistyped(name, "true or false");
  return v.get<bool>();
}

bool CommandArgs::OptionalBool(std::string_view name, bool fallback) const {
  return Has(name) ? Bool(name) : fallback;
}

// The reference points into the request itself, so it is valid only as long as the request's JSON
// is.
const CommandAnswer& CommandArgs::Object(std::string_view name) const {
  const CommandAnswer& v = Require(name);
  if (!v.is_object()) Mistyped(name, "an object");
  return v;
}

// NaN and infinity have no decimal text to shorten, so they pass through unchanged.
double AnswerNumber(float value) { return std::isfinite(value) ? ShortestDouble(value) : value; }

SceneObject& ObjectAt(Engine& engine, std::string_view path) {
  SceneObject* o = engine.Find(path);
  if (!o) throw CommandError("unknown object path: " + Excerpt(path));
  return *o;
}

SceneObject& ActiveObjectAt(Engine& engine, std::string_view path) {
  // An unknown path throws here first, so "object not active" is reported only for an object that
  // exists.
  SceneObject& o = ObjectAt(engine, path);
  if (!o.activeInHierarchy()) throw CommandError("object not active: " + Excerpt(path));
  return o;
}

void CommandRegistry::Add(std::string name, Handler handler) {
  // Checked by hand because emplace on a name already present would quietly keep the old handler.
  if (handlers_.count(name)) throw std::logic_error("driver command '" + name + "' is added twice");
  handlers_.emplace(std::move(name), std::move(handler));
}

void CommandRegistry::Extend(std::string_view name, Handler more) {
  const auto it = handlers_.find(name);
  if (it == handlers_.end())
    throw std::logic_error("driver command '" + std::string(name) + "' is not there to extend");
  // The old handler is moved into the new closure before the closure replaces it in the table.
  // Extending twice nests them, so the handlers run in the order they were added. If an earlier
  // one throws, the later ones do not run.
  it->second = [first = std::move(it->second), more = std::move(more)](
                   const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
    first(args, answer, host);
    more(args, answer, host);
  };
}

// The pointer goes to the handler inside the map, and map entries do not move, so adding other
// commands leaves it valid.
const CommandRegistry::Handler* CommandRegistry::Find(std::string_view name) const {
  const auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::names() const {
  std::vector<std::string> out;
  // The map is ordered, so names come out sorted, not in the order of registration.
  for (const auto& [name, handler] : handlers_) out.push_back(name);
  return out;
}

void CommandRegistry::RunLaunchHooks(Engine& engine) const {
  for (const LaunchHook& hook : launchHooks_) hook(engine);
}

}  // namespace zv
