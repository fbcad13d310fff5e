// The trigger of the rank popup: shows it once when the component starts, and offers show,
// hide and reset handlers that buttons may run. Without a registered rank service the
// handlers do nothing. Main thread only.
#pragma once
#include "platform/engine/Component.h"

namespace zv {

class Demo_Custom : public Component {
 public:
  void OnStart() override { OnClickShow(); }

  // Shows the popup; logs "Rank popup animation is finished!" when its animation ends.
  void OnClickShow();
  // Hides the popup; logs "Rank is hidden" once it is hidden.
  void OnClickHide();
  // Puts the stored popup rank back to 25.
  void OnClickReset();
};

}  // namespace zv
