// The next-ball offer of the in-game menu: for a rewarded video (free with ads off) the
// held ball is swapped for a ball of the tier the preview shows.
#pragma once
#include "ui/RewardedPanel.h"

namespace zv {

class PlayerController;

class PanelGemNext : public RewardedPanel {
 public:
  // ---- scene value ----
  Ref<PlayerController> player;  // the dropper whose held ball is swapped

  static constexpr const char* kRewardEvent = "ads_reward_show_item";

  void OnShow() override;
  void OnHide() override { Closed(); }

  void BtnConfirm() { OfferReward(); }
  void BtnCancel();

 protected:
  void Grant() override;
  const char* RewardEvent() const override { return kRewardEvent; }
};

}  // namespace zv
