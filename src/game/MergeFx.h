// What a merge shows at its contact point, besides the new ball's pop: a ring of particles
// in the tier's colour that flies out and fades, and the points won ("+N") rising and
// fading. Drawn behind the new ball (the particles) and above it (the points), so the new
// ball is never washed out. Under reduced motion nothing moves; both only fade. The object
// is destroyed by whoever made it (a merge: after its tier's effect lifetime). Scene
// values; copyable; main thread.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"

namespace zv {

class SpriteRenderer;

class MergeFx : public Component {
 public:
  // ---- scene values ----
  std::vector<Ref<SpriteRenderer>> particles;  // children, spread evenly round the ring
  Ref<SpriteRenderer> points;                  // a child with the "+N" label, or empty
  float ringFrom = 0.5f;                       // world units from the centre where the particles start
  float ringReach = 0.9f;                      // how much further they fly
  float burstSeconds = 0.4f;                   // until the particles are gone
  float riseFrom = 0.5f;                       // world units above the centre where the points appear
  float rise = 1.3f;                           // world units the points climb
  float riseSeconds = 0.9f;                    // until the points are gone

  void OnShow() override;
  void OnFrame() override;

 private:
  void Pose();
  float elapsed_ = 0;
  bool still_ = false;
};

}  // namespace zv
