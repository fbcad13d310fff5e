// Finishes the start of its scene's interface: the banner comes up when the scene starts.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class UIController : public Component {
 public:
  void OnStart() override;
};

}  // namespace zv
