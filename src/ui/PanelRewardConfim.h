// The shake offer of the in-game menu: for a rewarded video (free with ads off) the board
// bounces and the field shakes, with the lose trigger off for 1.7 s.
#pragma once
#include "ui/RewardedPanel.h"

namespace zv {

class PanelRewardConfim : public RewardedPanel {
 public:
  static constexpr const char* kRewardEvent = "ads_reward_show_item";

  void OnShow() override;
  void OnHide() override { Closed(); }

  void BtnConfirm() { OfferReward(); }
  void BtnCancel();

 protected:
  void Grant() override { BounceField(); }
  const char* RewardEvent() const override { return kRewardEvent; }
};

}  // namespace zv
