// How a load of either local network ends: an unknown unit or an offline device fails it,
// otherwise the outside world's fill setting decides, else a draw against the unit's fill rate.
#pragma once
#include <optional>
#include <string>

#include "platform/ads/AdConfig.h"
#include "platform/ads/AdTypes.h"
#include "platform/engine/Random.h"

namespace zv {

// `unit` is the configured unit the id names, or nullptr. Draws from `random` only when the
// fill rate is strictly between 0 and 1, so forced fills leave the sequence of draws alone.
std::optional<AdError> DecideLoad(const AdUnitConfig* unit, const std::string& unitId, AdFormat format,
                                  bool online, FillMode mode, Random& random);

}  // namespace zv
