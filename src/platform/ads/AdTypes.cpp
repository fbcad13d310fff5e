// Names of the ad value types, kept in one table per enumeration.
#include "platform/ads/AdTypes.h"

#include <array>
#include <utility>

namespace zv {
namespace {
// Turns ad networks, formats and error codes into text, parses network and format keys back, and
// answers which formats a network serves and which cover the screen. Writing and parsing a key
// scan the same table, so what one produces the other accepts, and a new enumerator needs its row
// here to have a key.
constexpr std::array<std::pair<AdNetwork, const char*>, 2> kNetworks{{
    {AdNetwork::Mediation, "mediation"},
    {AdNetwork::Second, "second"},
}};
constexpr std::array<std::pair<AdFormat, const char*>, 5> kFormats{{
    {AdFormat::Banner, "banner"},
    {AdFormat::MRec, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::AppOpen, "appopen"},
}};

// Returns a string literal's pointer, so callers need not copy or free it. A value without a row
// gives "?", which Parse does not accept.
template <class E, std::size_t N>
const char* KeyOf(const std::array<std::pair<E, const char*>, N>& table, E value) {
  for (const auto& [e, key] : table)
    if (e == value) return key;
  return "?";
}
// The match is exact and case-sensitive: "mrec" parses, "MRec" gives nothing.
template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::pair<E, const char*>, N>& table, std::string_view key) {
  for (const auto& [e, k] : table)
    if (key == k) return e;
  return std::nullopt;
}
}  // namespace

const char* AdNetworkKey(AdNetwork network) { return KeyOf(kNetworks, network); }
const char* AdFormatKey(AdFormat format) { return KeyOf(kFormats, format); }
std::optional<AdNetwork> ParseAdNetwork(std::string_view key) { return Parse(kNetworks, key); }
std::optional<AdFormat> ParseAdFormat(std::string_view key) { return Parse(kFormats, key); }

// A network other than Second falls through to the mediation rule.
bool NetworkServes(AdNetwork network, AdFormat format) {
  if (network == AdNetwork::Second) return format == AdFormat::Interstitial || format == AdFormat::AppOpen;
  return format != AdFormat::AppOpen;
}

const char* AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  // Reached only by a value outside the enumeration, such as a cast integer.
  return "?";
}

// Defined by exclusion, so a format added later counts as full-screen unless it is named here.
bool IsFullscreen(AdFormat format) { return format != AdFormat::Banner && format != AdFormat::MRec; }

const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::NoFill: return "NoFill";
    case AdErrorCode::NoNetwork: return "NoNetwork";
    case AdErrorCode::InvalidAdUnit: return "InvalidAdUnit";
    case AdErrorCode::NotReady: return "NotReady";
    case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    case AdErrorCode::DisplayFailed: return "DisplayFailed";
  }
  return "Unknown";
}

}  // namespace zv
