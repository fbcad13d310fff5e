// How the local ad services behave, read from the shipped data/ads.json and overridden key by
// key by a user file ads.json in the data folder. Unit ids and keys have no built-in values:
// they come from the files only.
#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace zv {

class JsonDocument;

// One ad unit. Durations are seconds of unscaled time.
struct AdUnitConfig {
  std::string id;
  double fillRate = 1.0;                                // chance in [0, 1] that a load fills
  double latency = 1.0;                                 // from a load request to its result
  double revenue = 0.001;                               // US dollars per impression
  std::vector<std::string> networks{"Local Exchange"};  // who fills; one is drawn per fill
  double refresh = 30;                                  // banner and MRec: time between auto-refresh loads
  double adLength = 15;                                 // full-screen: length of the video
  double closeAfter = 5;                                // full-screen: when the close button appears
  double rewardAfter = 30;                              // rewarded: when the reward is earned
  std::string rewardLabel = "reward";
  int rewardAmount = 1;
};

struct MediationConfig {
  std::string sdkKey;
  double initLatency = 0.3;  // from InitializeSdk to its completion
  AdUnitConfig banner, mrec, interstitial, rewarded;
  const AdUnitConfig& unit(AdFormat format) const;
  AdUnitConfig& unit(AdFormat format);
};

struct SecondNetworkConfig {
  double initLatency = 0.2;
  std::string testDeviceId;  // 32 uppercase hexadecimal digits
  std::string keyword;       // the request keyword
  std::string currency = "USD";
  AdUnitConfig appOpen;  // id is the Android unit
  std::string appOpenIosId;
  AdUnitConfig interstitial;
  const AdUnitConfig& unit(AdFormat format) const;  // AppOpen or Interstitial
  AdUnitConfig& unit(AdFormat format);
};

struct AdConfig {
  MediationConfig mediation;
  SecondNetworkConfig second;

  // The built-in values, then `configDir`/ads.json, then `dataDir`/ads.json. A file that is
  // missing is skipped (the shipped one with an error line); a malformed one is refused with
  // one error line "<path>:<line>: <what is wrong>" and the values read before it are kept.
  // An empty folder name skips that file.
  static AdConfig Load(const std::string& configDir, const std::string& dataDir);
  // Applies the keys present in `doc` over `config`. Throws ConfigError, leaving `config`
  // unchanged, at the first key that is unknown, mistyped or out of range.
  static void Apply(const JsonDocument& doc, AdConfig& config);
};

}  // namespace zv
