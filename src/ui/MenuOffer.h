// An offer of the in-game menu (the shake, the next-ball swap): a card that opens with the
// congratulation sound, grants its reward for a rewarded video (free with ads off), and on
// cancel asks for an interstitial and closes. Main thread only.
#pragma once
#include "ui/RewardedPanel.h"

namespace zv {

class MenuOffer : public RewardedPanel {
 public:
  static constexpr const char* kRewardEvent = "ads_reward_show_item";

  void OnShow() override;
  void OnHide() override { Closed(); }

  void BtnConfirm() { OfferReward(); }
  void BtnCancel();

 protected:
  const char* RewardEvent() const override { return kRewardEvent; }
};

}  // namespace zv
