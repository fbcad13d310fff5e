// The attribution SDK as the game sees it: named in-app events with a string map, and
// ad-revenue records. Reached through Services (engine.System<Services>().attribution());
// called on the main thread, though the shipped implementation is safe from any thread.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// A string-to-string map that keeps the order its entries were added in. A key given twice
// keeps its first place and takes the last value.
using StringMap = std::vector<std::pair<std::string, std::string>>;

// The SDK's codes for the mediation SDK that served an impression.
enum class MediationNetwork : int { GoogleAdMob = 1, IronSource = 2, ApplovinMax = 3 };

struct AdRevenueRecord {
  std::string monetizationNetwork;  // the ad network that filled the impression
  MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
  double revenue = 0;    // in units of `currency`
  std::string currency;  // ISO 4217 code, e.g. "USD"
  StringMap additionalParameters;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  // Starts the SDK with the developer key (a setting, never logged) and its debug switch.
  virtual void Start(std::string_view devKey, bool debug) = 0;
  virtual void SendEvent(std::string_view name, const StringMap& values) = 0;
  virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace zv
