/*
 * The reward is the bounce itself; BounceField also closes the panel.
 */
#include "ui/PanelRewardConfim.h"

namespace zv {

void PanelRewardConfim::Grant() { BounceField(); }

}  // namespace zv
