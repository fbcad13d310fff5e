// Event lines keep the parameters as an array, so their order and any repeated name survive.
#include "platform/services/LocalAnalytics.h"

#include "platform/engine/OrderedJson.h"

namespace zv {

// Turns events into log entries while collection is on and holds user properties in memory, which
// Send does not add to the entries. One mutex guards the switch and the properties; the log has
// its own lock.
void LocalAnalytics::SetCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collecting_ = enabled;
}

bool LocalAnalytics::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collecting_;
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  std::lock_guard lock(mutex_);
  userProperties_[std::string(name)] = std::string(value);
}

// The copy is made under the lock, so a later set cannot change what the caller holds.
std::optional<std::string> LocalAnalytics::userProperty(const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto found = userProperties_.find(name);
  if (found == userProperties_.end()) return std::nullopt;
  return found->second;
}

void LocalAnalytics::Send(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  // This check locks and releases mutex_ itself, so holding the mutex here would deadlock. A
  // dropped event uses up no entry number.
  if (!collectionEnabled()) return;
  OrderedJson params = OrderedJson::array();
  for (const AnalyticsParameter& p : parameters) {
    OrderedJson entry = OrderedJson::object();
    entry["name"] = p.name;
    std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
    params.push_back(std::move(entry));
  }
  OrderedJson fields = OrderedJson::object();
  fields["name"] = std::string(name);
  fields["params"] = std::move(params);
  log_.Append(EventStream::Analytics, fields);
}

}  // namespace zv
