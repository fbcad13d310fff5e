// One state of an animation player: a named, timed function that poses a transform.
// The function gets the normalized time (0 at the start, 1 at the end of one pass) and the
// pose the object had when the player was created, and returns the pose to show; only the
// channels the state names are written, so a scale pop-in leaves physics its position.
#pragma once
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace zv {

// Local position, rotation (degrees about z) and scale.
struct AnimationPose {
  Vec3 position{};
  float rotation = 0;
  Vec3 scale{1, 1, 1};
};

struct AnimationState {
  enum Channel : unsigned { kPosition = 1, kRotation = 2, kScale = 4 };

  std::string name;
  // Seconds of one pass at speed 1 (> 0; smaller values count as one frame's worth).
  float length = 1;
  bool loop = false;
  // Which of the pose's values the state writes (Channel bits).
  unsigned channels = kScale;
  // Motion for its own sake (a pop, a bounce): under reduced motion (Motion.h) the player
  // holds the object at its initial pose instead.
  bool decorative = false;
  // Must not keep pointers into the scene: states are copied with their object.
  std::function<AnimationPose(float normalizedTime, const AnimationPose& initial)> sample;
};

}  // namespace zv
