// The congratulation panel, opened every seventh merge from 32 up: it offers one bonus
// ball, never larger than the largest of 64 … 512 that has appeared on this device, for
// watching a rewarded video.
#pragma once
#include "ui/RewardedPanel.h"

namespace zv {

class PanelCongration : public RewardedPanel {
 public:
  // ---- scene values ----
  ObjectRef m64, m128, m256, m512;  // the picture of each possible reward ball
  int ran = 0;                      // the reward: 1 = 64, 2 = 128, 3 = 256, 4 = 512; kept between showings

  static constexpr const char* kRewardEvent = "ads_reward_show_Toppings";

  void OnShow() override;
  void OnHide() override { Closed(); }

  void WatchAds();
  void BtnExit();
  // Chooses `ran` uniformly among the tiers whose N64 … N512 flags are set, when the flags
  // are set from 64 upward without a gap; otherwise keeps it and shows no picture.
  void InitReward_One();

 protected:
  void Grant() override;
  const char* RewardEvent() const override { return kRewardEvent; }
};

}  // namespace zv
