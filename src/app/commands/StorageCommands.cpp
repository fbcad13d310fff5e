// The stores are read through their own listing, so `prefs` shows exactly what a reopen
// of the files would give.
#include "app/commands/StorageCommands.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/SecureStore.h"

namespace zv {
namespace {

// Non-finite numbers become strings, so a reader must accept either a number or one of three
// words.
CommandAnswer RealAnswer(double d) {
  // JSON has no NaN or infinities; the store file writes them the same way.
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

// A finite float goes through AnswerNumber, while a double is answered as it is. A float that is
// NaN or infinite is widened and gets the same words as a double. The null at the end is reached
// only by a type outside the five cases.
CommandAnswer ValueAnswer(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return std::get<std::int32_t>(value);
    case PrefType::Float: {
      const float f = std::get<float>(value);
      return std::isfinite(f) ? CommandAnswer(AnswerNumber(f)) : RealAnswer(f);
    }
    case PrefType::Double: return RealAnswer(std::get<double>(value));
    case PrefType::Bool: return std::get<bool>(value);
    case PrefType::String: return std::get<std::string>(value);
  }
  return nullptr;
}

CommandAnswer Listing(const KeyedPrefs& prefs) {
  // Starts as an object so that an empty store answers {} and not null.
  CommandAnswer out = CommandAnswer::object();
  prefs.ForEach([&](const std::string& key, const PrefValue& value) { out[key] = ValueAnswer(value); });
  return out;
}

void Prefs(const CommandArgs&, CommandAnswer& answer, DriverHost& host) {
  answer["secure"] = Listing(SecureStore::Of(host.engine()));
  answer["plain"] = Listing(PlainPrefs::Of(host.engine()));
}

// The bounds make the narrowing casts exact in range: 2147483648 is refused as an int and 1e39 as
// a float, where a bare cast would give a wrong or undefined result. A double needs no bounds.
PrefValue ValueOfType(const CommandArgs& args, PrefType type) {
  switch (type) {
    case PrefType::Int:
      return static_cast<std::int32_t>(args.Int("value", std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
    case PrefType::Float: {
      constexpr double kMax = std::numeric_limits<float>::max();
      return static_cast<float>(args.Number("value", -kMax, kMax));
    }
    case PrefType::Double: return args.Number("value");
    case PrefType::Bool: return args.Bool("value");
    case PrefType::String: return args.String("value");
  }
  return 0;
}

// The type is read before the value because it decides how `value` is read: true is accepted for
// "bool" and refused for "int".
void SetPref(const CommandArgs& args, CommandAnswer&, DriverHost& host) {
  const std::string storeName = args.OneOf("store", {"secure", "plain"});
  const std::string key = args.String("key");
  const PrefType type = *ParsePrefType(args.OneOf("type", {"int", "float", "double", "bool", "string"}));
  PrefValue value = ValueOfType(args, type);

  // The casts give both branches the same base type, so the result is a reference to the real
  // store and not a copy.
  KeyedPrefs& prefs = storeName == "secure" ? static_cast<KeyedPrefs&>(SecureStore::Of(host.engine()))
                                            : static_cast<KeyedPrefs&>(PlainPrefs::Of(host.engine()));
  // A command that fails changes nothing: the old value comes back when the save fails.
  std::optional<PrefValue> previous;
  // The old value is copied, because the pointer leads into the store that Set is about to change.
  // An empty `previous` means that the key did not exist.
  if (const PrefValue* old = prefs.Find(key)) previous = *old;
  if (!prefs.Set(key, std::move(value))) throw CommandError("the value could not be stored (see the log)");
  // Set has already changed the store in memory, so a failed save has to be undone there. A key
  // that held 5 gets 5 back; a key that was new is deleted, since writing some default would leave
  // an entry that never existed.
  if (!prefs.Save()) {
    if (previous)
      prefs.Set(key, std::move(*previous));
    else
      prefs.DeleteKey(key);
    throw CommandError("the " + storeName + " store could not be saved (see the log)");
  }
}

void Relaunch(const CommandArgs&, CommandAnswer&, DriverHost& host) { host.Relaunch(); }

// Bad input is refused in two ways: text that does not parse is mistyped, and a real date outside
// the clock's range is out of range. The clock is touched only after both tests.
void Clock(const CommandArgs& args, CommandAnswer&, DriverHost& host) {
  const std::string text = args.String("local");
  const std::optional<LocalDateTime> local = LocalDateTime::Parse(text);
  if (!local) CommandArgs::Mistyped("local", "a local date and time YYYY-MM-DDTHH:MM:SS");
  if (!DeviceClock::InRange(*local))
    CommandArgs::OutOfRange("local", "a local date and time " + DeviceClock::RangeText(),
                            args.request().at("local"));
  Engine& engine = host.engine();
  // The engine's unscaled time goes in with the new local time, tying the two together at this
  // moment.
  engine.clock().Set(*local, engine.unscaledTime());
}

}  // namespace

void RegisterStorageCommands(CommandRegistry& registry) {
  registry.Add("prefs", Prefs);
  registry.Add("set_pref", SetPref);
  registry.Add("relaunch", Relaunch);
  registry.Add("clock", Clock);
}

}  // namespace zv
