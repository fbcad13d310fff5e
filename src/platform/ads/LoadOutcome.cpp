// The one load decision both local networks use.
#include "platform/ads/LoadOutcome.h"

namespace zv {

// Tests in a fixed order and reports the first failure: unknown unit, then offline, then no fill.
// An empty result means the load succeeded, and it implies that `unit` was not null.
std::optional<AdError> DecideLoad(const AdUnitConfig* unit, const std::string& unitId, AdFormat format,
                                  bool online, FillMode mode, Random& random) {
  if (!unit)
    return AdError{AdErrorCode::InvalidAdUnit,
                   "'" + unitId + "' is not " +
                       (format == AdFormat::Interstitial || format == AdFormat::AppOpen ? "an " : "a ") +
                       AdFormatKey(format) + " unit of this account"};
  if (!online) return AdError{AdErrorCode::NoNetwork, "the device is offline"};
  bool filled;
  if (mode != FillMode::Configured) {
    filled = mode == FillMode::Fill;
  } else if (unit->fillRate >= 1) {
    filled = true;
  } else if (unit->fillRate <= 0) {
    filled = false;
  } else {
    // With a rate of 0.25, a draw of 0.2 fills and a draw of 0.25 does not.
    filled = random.Value() < static_cast<float>(unit->fillRate);
  }
  if (!filled) return AdError{AdErrorCode::NoFill, "no ad to show for this request"};
  return std::nullopt;
}

}  // namespace zv
