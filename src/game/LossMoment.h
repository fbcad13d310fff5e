// The moment a run is lost, before the result list: the field dims and the ball that
// crossed the lose line is lifted above the dim with a ring around it, so the player sees
// what ended the run. Shown by GameController when a run ends; cleared by a continue or a
// fresh run. Main thread only.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"

namespace zv {

class SpriteRenderer;

class LossMoment : public Component {
 public:
  // ---- scene values ----
  ObjectRef dim;            // hidden picture over the field, shown during the moment
  ObjectRef ring;           // template of the ring put behind the ball that crossed
  float seconds = 1.2f;     // scaled seconds from the loss to the result list
  int dimOrder = 20;        // sorting order of `dim`; the ring and the lifted ball go above it
  float ringWidth = 0.14f;  // world units the ring shows around the ball

  // Dims the field and marks `crossed` (a ball, or null when the loss has none to show).
  // Showing again first clears the previous mark.
  void Show(SceneObject* crossed);
  // Takes the dim and the mark away and puts the marked ball back in its place among the
  // others (what is gone already is skipped).
  void Clear();

  bool shown() const { return shown_; }
  // The ball marked by the last Show, while it lives.
  const ObjectRef& marked() const { return marked_; }

 private:
  void Mark(SceneObject& ball);

  struct Lifted {
    Ref<SpriteRenderer> sprite;
    int order;
  };
  bool shown_ = false;
  ObjectRef marked_, ringCopy_;
  std::vector<Lifted> lifted_;
};

}  // namespace zv
