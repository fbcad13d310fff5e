// Spins an interface picture clockwise at a steady speed (the loading indicator).
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Rotation : public Component {
 public:
  ObjectRef load;   // the picture to spin
  int speed = 180;  // degrees per second

  void OnFrame() override {
    if (SceneObject* pic = load.get())
      pic->transform().Rotate(-(Time::deltaTime() * static_cast<float>(speed)));
  }
};

}  // namespace zv
