// Plain values shared by the two ad networks' interfaces and their local stand-ins: formats,
// error codes, the ad information record of a revenue notification, rewards and paid values.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

enum class AdNetwork { Mediation, Second };
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

// The driver's names: "mediation" / "second"; "banner", "mrec", "interstitial", "rewarded", "appopen".
const char* AdNetworkKey(AdNetwork network);
const char* AdFormatKey(AdFormat format);
std::optional<AdNetwork> ParseAdNetwork(std::string_view key);
std::optional<AdFormat> ParseAdFormat(std::string_view key);
// Whether `network` serves `format` (mediation: banner, MRec, interstitial, rewarded;
// second: interstitial, app-open).
bool NetworkServes(AdNetwork network, AdFormat format);
// The mediation SDK's name of a format, as it appears in AdInfo::adFormat ("BANNER", "MREC",
// "INTER", "REWARDED", "APPOPEN").
const char* AdFormatLabel(AdFormat format);
bool IsFullscreen(AdFormat format);

enum class AdErrorCode {
  NoFill,          // the networks had no ad for this request
  NoNetwork,       // the device could not reach the internet
  InvalidAdUnit,   // the unit id is not one of the account's units
  NotReady,        // shown before a load succeeded, or shown twice
  AlreadyShowing,  // another full-screen ad covers the screen
  DisplayFailed,   // the ad could not be put on screen
};
// The SDK's printable name of a code ("NoFill", "NoNetwork", ...).
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;  // one line, for logs
  const char* codeName() const { return AdErrorCodeName(code); }
};

// The ad information record the mediation SDK passes with its notifications.
struct AdInfo {
  std::string adUnitId;
  std::string adFormat;     // AdFormatLabel of the unit's format
  std::string networkName;  // the network that filled the impression
  std::string placement;    // as passed to Show; empty when none
  double revenue = 0;       // US dollars for this impression
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// A paid notification of the second network: an integer amount in millionths of the currency unit.
struct AdValue {
  std::string currencyCode;
  std::int64_t value = 0;
};

// Where a banner or MRec is laid out on the screen.
enum class AdViewPosition { TopCenter, Centered, BottomCenter };

// The outside world's answer to loads of one unit: as the configured fill rate draws it,
// or always filled, or never.
enum class FillMode { Configured, Fill, NoFill };

}  // namespace zv
