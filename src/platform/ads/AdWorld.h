// The world outside the app as the ad services meet it: whether the device reaches the
// internet, and whether each unit's loads fill. It outlives any one launch of the app: the
// driver's host keeps it for the whole process and applies it to every new engine, so what
// the `online` and `ads` commands set lasts across a relaunch, as it would on a real device.
#pragma once
#include <map>
#include <optional>
#include <utility>

#include "platform/ads/AdTypes.h"

namespace zv {

class Engine;

struct AdWorld {
  std::optional<bool> online;  // unset: the engine's own default
  std::map<std::pair<AdNetwork, AdFormat>, FillMode> fill;

  // Record the change and apply it to the running engine.
  void SetOnline(Engine& engine, bool reachable);
  void SetFill(Engine& engine, AdNetwork network, AdFormat format, FillMode mode);
  // Everything recorded, onto a newly launched engine (before its first scene).
  void ApplyTo(Engine& engine) const;
};

}  // namespace zv
