// The next-ball offer of the in-game menu: for a rewarded video (free with ads off) the
// held ball is swapped for a ball of the tier the preview shows.
#pragma once
#include "ui/MenuOffer.h"

namespace zv {

class PlayerController;

class PanelGemNext : public MenuOffer {
 public:
  // ---- scene value ----
  Ref<PlayerController> player;  // the dropper whose held ball is swapped

 protected:
  void Grant() override;
};

}  // namespace zv
