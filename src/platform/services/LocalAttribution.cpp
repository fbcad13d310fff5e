// String maps are written as JSON objects in their insertion order.
#include "platform/services/LocalAttribution.h"

#include "platform/engine/OrderedJson.h"

#include <nlohmann/json.hpp>

namespace zv {
namespace {

// Turns in-app events and ad revenue records into JSON objects and appends each one to the
// attribution stream of the event log. Start only sets two flags, which neither sending method
// reads, so an event is written the same way before and after it.
OrderedJson ToJson(const StringMap& map) {
  OrderedJson out = OrderedJson::object();
  for (const auto& [key, value] : map) out[key] = value;
  return out;
}

}  // namespace

void LocalAttribution::Start(std::string_view /*devKey*/, bool debug) {
  debug_ = debug;
  started_ = true;
}

void LocalAttribution::SendEvent(std::string_view name, const StringMap& values) {
  OrderedJson fields = OrderedJson::object();
  fields["name"] = std::string(name);
  fields["values"] = ToJson(values);
  log_.Append(EventStream::Attribution, fields);
}

void LocalAttribution::LogAdRevenue(const AdRevenueRecord& record) {
  OrderedJson revenue = OrderedJson::object();
  revenue["monetization_network"] = record.monetizationNetwork;
  // The network is written as the enumerator's number, so renumbering the enum changes what new
  // lines mean.
  revenue["mediation_network"] = static_cast<int>(record.mediationNetwork);
  revenue["revenue"] = record.revenue;
  revenue["currency"] = record.currency;
  revenue["values"] = ToJson(record.additionalParameters);
  OrderedJson fields = OrderedJson::object();
  fields["revenue"] = std::move(revenue);
  log_.Append(EventStream::Attribution, fields);
}

}  // namespace zv
