// String maps are written as JSON objects in their insertion order.
#include "platform/services/LocalAttribution.h"

#include <nlohmann/json.hpp>

namespace zv {
namespace {

// Builds one JSON record for each in-app event or revenue record and appends it to the attribution
// stream. The sending methods do not consult the flags set by Start.
nlohmann::ordered_json ToJson(const StringMap& map) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives a=3, b=2.
  for (const auto& [key, value] : map) out[key] = value;
  return out;
}

}  // namespace

void LocalAttribution::Start(std::string_view /*devKey*/, bool debug) {
  // Set before started_, so a thread that sees the first start also sees its debug flag.
  debug_ = debug;
  started_ = true;
}

void LocalAttribution::SendEvent(std::string_view name, const StringMap& values) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["name"] = std::string(name);
  fields["values"] = ToJson(values);
  log_.Append(EventStream::Attribution, fields);
}

void LocalAttribution::LogAdRevenue(const AdRevenueRecord& record) {
  nlohmann::ordered_json revenue = nlohmann::ordered_json::object();
  revenue["monetization_network"] = record.monetizationNetwork;
  revenue["mediation_network"] = static_cast<int>(record.mediationNetwork);
  revenue["revenue"] = record.revenue;
  revenue["currency"] = record.currency;
  revenue["values"] = ToJson(record.additionalParameters);
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  fields["revenue"] = std::move(revenue);
  log_.Append(EventStream::Attribution, fields);
}

}  // namespace zv
