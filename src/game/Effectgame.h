// Makes an effect object hide itself one second after each time it is shown.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Effectgame : public Component {
 public:
  static constexpr float kShownSeconds = 1.0f;
  void OnShow() override { Invoke(&Effectgame::Off, kShownSeconds); }
  void Off() { object().SetActive(false); }
};

}  // namespace zv
