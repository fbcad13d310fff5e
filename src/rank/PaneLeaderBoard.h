// The panel around the result rank list: while it is shown dropping is blocked, its Next
// button appears after one second and leads on to the lose panel. Main thread only.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class PaneLeaderBoard : public Component {
 public:
  static constexpr float kNextDelay = 1.0f;  // seconds of scaled time

  // ---- scene values, in the order the design lists them ----
  ObjectRef panelLose;       // the lose panel
  ObjectRef btnNext;         // the Next button
  ObjectRef panelRewardGem;  // a reward panel kept hidden while this one is shown

  // Hides the reward panel, a rank popup still open and Next, plays "congra", blocks dropping,
  // and reveals Next 1 s later.
  void OnShow() override;
  // Asks GameController to unblock dropping (after its own delay).
  void OnHide() override;

  // The Next button's handler: the lose panel opens, then this panel closes.
  void BtnNext();
  // Delayed call: reveals the Next button.
  void OnBtnNext();
};

}  // namespace zv
