// The shake offer of the in-game menu: for a rewarded video (free with ads off) the board
// bounces and the field shakes, with the lose trigger off for 1.7 s.
#pragma once
#include "ui/MenuOffer.h"

namespace zv {

class PanelRewardConfim : public MenuOffer {
 protected:
  void Grant() override;
};

}  // namespace zv
