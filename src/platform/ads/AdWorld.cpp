// Applying the outside world to an engine.
#include "platform/ads/AdWorld.h"

#include "platform/ads/AdServices.h"

namespace zv {

// Each setter stores its value before passing it to the running engine, and ApplyTo replays the
// stored values onto another one. Setting a unit's fill again replaces its entry, so only the last
// mode is replayed.
void AdWorld::SetOnline(Engine& engine, bool reachable) {
  online = reachable;
  engine.application().SetInternetReachable(reachable);
}

void AdWorld::SetFill(Engine& engine, AdNetwork network, AdFormat format, FillMode mode) {
  fill[{network, format}] = mode;
  engine.System<AdServices>().SetFill(network, format, mode);
}

void AdWorld::ApplyTo(Engine& engine) const {
  if (online) engine.application().SetInternetReachable(*online);
  // With no fill recorded, AdServices is not looked up.
  if (fill.empty()) return;
  AdServices& ads = engine.System<AdServices>();
  for (const auto& [unit, mode] : fill) ads.SetFill(unit.first, unit.second, mode);
}

}  // namespace zv
