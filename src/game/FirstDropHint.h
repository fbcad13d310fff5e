// How to play, shown on the field itself at a device's first launch: a fingertip that drags
// across the field and lifts, over the words "Drag to aim, lift to drop". It is drawn in the
// world, so it takes no touch (the first release drops a ball), and it goes for good at the
// player's first drop (the plain preference "HowToPlaySeen"). A device that already keeps a
// best score or a milestone, from an older version, never sees it. Main thread.
#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class SpriteRenderer;

class FirstDropHint : public Component {
 public:
  static constexpr std::string_view kSeenKey = "HowToPlaySeen";  // plain preference, int, 1 once seen

  // ---- scene values ----
  Ref<SpriteRenderer> finger;  // the fingertip; moved, scaled and faded here
  float sweep = 2.5f;          // world units either side of the hint's centre the finger drags
  float cycle = 2.6f;          // seconds of one drag, lift and pause

  // Whether the hint is to be shown on this device: never seen, no best score, no milestone.
  bool Wanted() const;
  // Where the finger is `t` seconds into a cycle: x offset (world units from the centre, as a
  // share of `sweep`, −1 … 1), scale and opacity. Under reduced motion it rests pressed at the centre.
  struct Pose {
    float x, scale, alpha;
  };
  static Pose FingerAt(float t, float cycle, bool reducedMotion);

  void OnStart() override;
  void OnFrame() override;

 private:
  static bool DropSeen();
};

}  // namespace zv
