// The hide-interface toggle: one button that hides a set of interface objects and shows
// them again. Its first tap always hides them, whatever the scene set.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"

namespace zv {

class OffUI : public Component {
 public:
  // ---- scene values ----
  std::vector<ObjectRef> objOff;  // the objects the toggle hides and shows
  int index = 0;                  // 0: shown, 1: hidden

  void OnStart() override { index = 0; }
  void BtnOffUI();
};

}  // namespace zv
