// The answers are built from the services' own records, so the driver sees exactly what
// the files hold.
#include "app/commands/ServicesCommands.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace zv {
namespace {

// All values are collected and type-checked before Serve is called, so one value that is not a
// string rejects the whole set and the source keeps what it had.
void Remote(const CommandArgs& args, CommandAnswer& /*answer*/, DriverHost& host) {
  const CommandAnswer& values = args.Object("values");
  StringMap served;
  for (const auto& [key, value] : values.items()) {
    if (!value.is_string()) CommandArgs::Mistyped("values." + key, "a string");
    served.emplace_back(key, value.get<std::string>());
  }
  // Leaving `status` out means "success". The word is already limited here, so the parse result is
  // dereferenced directly.
  const std::string status =
      args.OptionalOneOf("status", "success", {"success", "throttled", "error", "pending", "unavailable"});
  if (!host.engine().System<Services>().localRemoteConfig().Serve(served, *ParseServedStatus(status)))
    throw CommandError("the remote configuration source could not be saved (see the log)");
}

// Both lists come from a single log, so one `since` and one `next` serve both. Order is kept
// within a list, but not between the two.
void Events(const CommandArgs& args, CommandAnswer& answer, DriverHost& host) {
  const std::int64_t since = args.OptionalInt("since", 0, 0);
  EventLog& log = host.engine().System<Services>().eventLog();
  CommandAnswer analytics = CommandAnswer::array();
  CommandAnswer attribution = CommandAnswer::array();
  // Any stream other than Analytics lands in `attribution`, so a third stream would need a list of
  // its own.
  for (const EventRecord& r : log.Since(since))
    (r.stream == EventStream::Analytics ? analytics : attribution).push_back(r.entry);
  answer["analytics"] = std::move(analytics);
  answer["attribution"] = std::move(attribution);
  answer["next"] = log.next();
}

void Notifications(const CommandArgs& /*args*/, CommandAnswer& answer, DriverHost& host) {
  // Starts as an array so that an empty schedule answers [] and not null.
  CommandAnswer scheduled = CommandAnswer::array();
  for (const ScheduledNotification& e : host.engine().System<Services>().localNotifications().scheduled()) {
    CommandAnswer entry = CommandAnswer::object();
    entry["id"] = e.params.id;
    entry["delay"] = e.params.delaySeconds;
    entry["fire"] = e.fire.ToIso();
    entry["title"] = e.params.title;
    entry["message"] = e.params.message;
    scheduled.push_back(std::move(entry));
  }
  answer["scheduled"] = std::move(scheduled);
}

}  // namespace

void RegisterServicesCommands(CommandRegistry& registry) {
  registry.Add("remote", Remote);
  registry.Add("events", Events);
  registry.Add("notifications", Notifications);
  // Called only for its effect: asking for the system creates it, and the result is dropped.
  registry.AddLaunchHook([](Engine& engine) { engine.System<Services>(); });
}

}  // namespace zv
