// Whether the player has asked for reduced motion: decorative animation states (pops,
// bounces) then show their object at rest instead of moving it. Set by the game from its
// settings; read by the animation players. Main thread.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Motion final : public EngineSystem {
 public:
  explicit Motion(Engine&) {}
  bool reduced = false;

  // False when the engine has no such system yet (nothing has asked for reduced motion).
  static bool Reduced(const Engine& engine) {
    const Motion* m = engine.FindSystem<Motion>();
    return m && m->reduced;
  }
};

}  // namespace zv
