// Reading ads.json: every key is checked for its type and range, so that a typo in a user's
// override is refused with its line rather than silently ignored.
#include "platform/ads/AdConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "platform/engine/Log.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Json = JsonDocument::Json;
using Pointer = JsonDocument::Pointer;

// Turns a pointer such as "/mediation/banner/id" into 'mediation/banner/id' for messages by
// dropping the leading slash. The root pointer is an empty string, on which substr(1) throws, so
// only pointers with at least one key may come here.
std::string Name(const Pointer& at) { return "'" + at.to_string().substr(1) + "'"; }

// "%g" drops trailing zeros, so a limit of 3600.0 prints as "3600".
std::string Bound(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Typed access to one document. Each read method leaves `out` alone when its key is absent, which
// is what makes an override work key by key, and assigns only after the checks. The methods rely
// on Fail not returning, since the assignment follows it directly. Only a reference is held, so
// the document must outlive the reader.
class Reader {
 public:
  explicit Reader(const JsonDocument& doc) : doc_(doc) {}

  bool Has(const Pointer& at) const { return doc_.root().contains(at); }

  // Both limits are inclusive: a fillRate of exactly 1 passes. RequireNumber is given the lower
  // limit, and the upper one is tested here.
  void Number(const Pointer& at, double low, double high, double& out) const {
    if (!Has(at)) return;
    const double v = doc_.RequireNumber(at, low);
    if (v > high)
      doc_.Fail(at, Name(at) + " must be a number from " + Bound(low) + " to " + Bound(high) + ", got " +
                        doc_.root().at(at).dump());
    out = v;
  }
  void Count(const Pointer& at, int& out) const {
    if (!Has(at)) return;
    const Json& v = doc_.root().at(at);
    // The type test comes first because get on a string or object would throw the JSON library's
    // own error instead of this message. A value written as 1.0 is a float and is refused. An
    // unsigned value too large for int64 turns negative in the conversion and is refused too. The
    // upper limit also ensures that the conversion to int below fits.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 1000000)
      doc_.Fail(at, Name(at) + " must be a whole number from 0 to 1000000, got " + v.dump());
    out = v.get<int>();
  }
  // A string; when `shape` is given it must accept the text, else `expected` says what is wanted.
  void Text(const Pointer& at, std::string& out, const std::function<bool(const std::string&)>& shape = {},
            const char* expected = nullptr) const {
    if (!Has(at)) return;
    const std::string v = doc_.RequireString(at).get<std::string>();
    // A caller that passes `shape` must pass `expected` as well, because appending a null pointer
    // to a string is undefined. Without a shape, whatever RequireString accepts is taken.
    if (shape && !shape(v)) doc_.Fail(at, Name(at) + " must be " + expected + ", got \"" + v + "\"");
    out = v;
  }
  void Names(const Pointer& at, std::vector<std::string>& out) const {
    if (!Has(at)) return;
    const Json& v = doc_.root().at(at);
    if (!v.is_array() || v.empty()) doc_.Fail(at, Name(at) + " must be a non-empty array of network names");
    // Collected apart from `out`, so the file's list replaces the earlier names instead of adding
    // to them, and a bad element halfway leaves `out` as it was.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // The index becomes part of the pointer, so the message names the element, as in
      // 'mediation/banner/networks/1'.
      const Pointer item = at / i;
      if (!v[i].is_string() || v[i].get<std::string>().empty())
        doc_.Fail(item, Name(item) + " must be a non-empty string");
      names.push_back(v[i].get<std::string>());
    }
    out = std::move(names);
  }
  const JsonDocument& doc() const { return doc_; }

 private:
  const JsonDocument& doc_;
};

// `upper` picks the one letter case that is accepted; digits pass either way. The characters are
// taken as unsigned char because isdigit is undefined for negative values.
bool IsHex(const std::string& s, std::size_t length, bool upper) {
  return s.size() == length && std::all_of(s.begin(), s.end(), [upper](unsigned char c) {
           return std::isdigit(c) || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f'));
         });
}
bool IsMediationUnit(const std::string& s) { return IsHex(s, 16, false); }
bool IsDeviceId(const std::string& s) { return IsHex(s, 32, true); }
// "<publisher id>/<slot number>"
bool IsSlotUnit(const std::string& s) {
  // Splits at the first slash and needs text on both sides. Everything after it must be digits, so
  // "pub/12" passes while "/12", "pub/" and "pub/1/2" fail. The part before the slash is only
  // required to be non-empty.
  const auto slash = s.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == s.size()) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(slash) + 1, s.end(),
                     [](unsigned char c) { return std::isdigit(c); });
}

// The keys every unit may carry; the callers list the rest for each kind.
void ReadCommon(const Reader& r, const Pointer& at, AdUnitConfig& unit) {
  r.Number(at / "fillRate", 0, 1, unit.fillRate);
  r.Number(at / "latency", 0, 3600, unit.latency);
  r.Number(at / "revenue", 0, 1000, unit.revenue);
  // The key lists in ReadSecond leave out "networks", so for those units this read finds nothing
  // and the default names stay.
  r.Names(at / "networks", unit.networks);
}
void ReadFullscreen(const Reader& r, const Pointer& at, AdUnitConfig& unit) {
  r.Number(at / "adLength", 1, 3600, unit.adLength);
  r.Number(at / "closeAfter", 0, 3600, unit.closeAfter);
}

constexpr const char* kMediationUnitShape = "16 lowercase hexadecimal digits";

void ReadMediation(const Reader& r, const Pointer& at, MediationConfig& m) {
  const JsonDocument& doc = r.doc();
  // This list must name every key read below it, because a key that is not listed is refused as
  // unknown. A new setting therefore needs an entry here as well as a read.
  doc.RequireObject(at, {"sdkKey", "initLatency", "banner", "mrec", "interstitial", "rewarded"});
  r.Text(at / "sdkKey", m.sdkKey);
  r.Number(at / "initLatency", 0, 3600, m.initLatency);
  for (const char* view : {"banner", "mrec"}) {
    const Pointer u = at / view;
    if (!r.Has(u)) continue;
    // Compared as a std::string, since == on two char pointers would compare addresses and not
    // text.
    AdUnitConfig& unit = std::string(view) == "banner" ? m.banner : m.mrec;
    doc.RequireObject(u, {"id", "fillRate", "latency", "revenue", "networks", "refresh"});
    r.Text(u / "id", unit.id, IsMediationUnit, kMediationUnitShape);
    ReadCommon(r, u, unit);
    r.Number(u / "refresh", 1, 3600, unit.refresh);
  }
  if (const Pointer u = at / "interstitial"; r.Has(u)) {
    doc.RequireObject(u, {"id", "fillRate", "latency", "revenue", "networks", "adLength", "closeAfter"});
    r.Text(u / "id", m.interstitial.id, IsMediationUnit, kMediationUnitShape);
    ReadCommon(r, u, m.interstitial);
    ReadFullscreen(r, u, m.interstitial);
  }
  if (const Pointer u = at / "rewarded"; r.Has(u)) {
    doc.RequireObject(u, {"id", "fillRate", "latency", "revenue", "networks", "adLength", "closeAfter",
                          "rewardAfter", "rewardLabel", "rewardAmount"});
    r.Text(u / "id", m.rewarded.id, IsMediationUnit, kMediationUnitShape);
    ReadCommon(r, u, m.rewarded);
    ReadFullscreen(r, u, m.rewarded);
    r.Number(u / "rewardAfter", 0, 3600, m.rewarded.rewardAfter);
    r.Text(u / "rewardLabel", m.rewarded.rewardLabel);
    r.Count(u / "rewardAmount", m.rewarded.rewardAmount);
  }
}

void ReadSecond(const Reader& r, const Pointer& at, SecondNetworkConfig& s) {
  const JsonDocument& doc = r.doc();
  constexpr const char* kSlotShape = "a publisher id and a slot number joined by \"/\"";
  doc.RequireObject(at, {"initLatency", "testDeviceId", "keyword", "currency", "appOpen", "interstitial"});
  r.Number(at / "initLatency", 0, 3600, s.initLatency);
  r.Text(at / "testDeviceId", s.testDeviceId, IsDeviceId, "32 uppercase hexadecimal digits");
  r.Text(at / "keyword", s.keyword);
  r.Text(
      at / "currency", s.currency,
      [](const std::string& c) {
        return c.size() == 3 &&
               std::all_of(c.begin(), c.end(), [](unsigned char k) { return k >= 'A' && k <= 'Z'; });
      },
      "a three-letter currency code");
  if (const Pointer u = at / "appOpen"; r.Has(u)) {
    doc.RequireObject(u, {"androidId", "iosId", "fillRate", "latency", "revenue", "adLength", "closeAfter"});
    // The two platforms differ only in their unit id: the Android one is stored in the unit
    // itself, the iOS one beside it, and the remaining settings are shared.
    r.Text(u / "androidId", s.appOpen.id, IsSlotUnit, kSlotShape);
    r.Text(u / "iosId", s.appOpenIosId, IsSlotUnit, kSlotShape);
    ReadCommon(r, u, s.appOpen);
    ReadFullscreen(r, u, s.appOpen);
  }
  if (const Pointer u = at / "interstitial"; r.Has(u)) {
    doc.RequireObject(u, {"id", "fillRate", "latency", "revenue", "adLength", "closeAfter"});
    r.Text(u / "id", s.interstitial.id, IsSlotUnit, kSlotShape);
    ReadCommon(r, u, s.interstitial);
    ReadFullscreen(r, u, s.interstitial);
  }
}

}  // namespace

// Any format without a case of its own, AppOpen included, yields the interstitial unit.
const AdUnitConfig& MediationConfig::unit(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return banner;
    case AdFormat::MRec: return mrec;
    case AdFormat::Rewarded: return rewarded;
    default: return interstitial;
  }
}
AdUnitConfig& MediationConfig::unit(AdFormat format) {
  // Reuses the const overload so the mapping exists once. Casting const away is valid because this
  // object is itself not const here.
  return const_cast<AdUnitConfig&>(static_cast<const MediationConfig&>(*this).unit(format));
}
const AdUnitConfig& SecondNetworkConfig::unit(AdFormat format) const {
  return format == AdFormat::AppOpen ? appOpen : interstitial;
}
AdUnitConfig& SecondNetworkConfig::unit(AdFormat format) {
  return format == AdFormat::AppOpen ? appOpen : interstitial;
}

void AdConfig::Apply(const JsonDocument& doc, AdConfig& config) {
  // Works on a copy that starts from the current values: absent keys keep them, and an exception
  // from any read leaves `config` untouched because the assignment comes last.
  AdConfig next = config;
  const Reader r(doc);
  // A default-constructed pointer refers to the whole document.
  const Pointer root;
  doc.RequireObject(root, {"mediation", "second"});
  if (r.Has(root / "mediation")) ReadMediation(r, root / "mediation", next.mediation);
  if (r.Has(root / "second")) ReadSecond(r, root / "second", next.second);
  config = std::move(next);
}

// The order of the two reads sets the priority. If the shipped file gives the banner a refresh of
// 30 and the user file gives 10, the result is 10, and units the user file does not mention keep
// their shipped values.
AdConfig AdConfig::Load(const std::string& configDir, const std::string& dataDir) {
  AdConfig config;
  auto read = [&config](const std::string& dir, bool shipped) {
    if (dir.empty()) return;
    const std::string path = dir + "/ads.json";
    try {
      JsonDocument doc;
      if (!JsonDocument::Load(path, doc)) {
        if (shipped) Log::Error("Ad settings missing: " + path + "; the built-in values are used");
        return;
      }
      Apply(doc, config);
    } catch (const ConfigError& e) {
      // Apply changes nothing when it throws, so the values kept are those from before this file,
      // with none of its own keys. A refused shipped file does not stop the user file from being
      // read.
      Log::Error(std::string("Ad settings refused: ") + e.what() + "; the values read before it are kept");
    }
  };
  read(configDir, true);
  read(dataDir, false);
  return config;
}

}  // namespace zv
