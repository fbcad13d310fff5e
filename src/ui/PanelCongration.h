// The congratulation panel, opened every seventh merge from 32 up: it offers one bonus
// ball, never larger than the largest of 64 … 512 that has appeared on this device, for
// watching a rewarded video.
#pragma once
#include "game/Tier.h"
#include "ui/RewardedPanel.h"

namespace zv {

class PanelCongration : public RewardedPanel {
 public:
  // ---- scene values ----
  // The picture of each possible reward ball: the tiers with a "has existed" flag (64 … 512).
  PerTier<ObjectRef> pictures;
  ObjectRef& m64() { return pictures[TierAt(64)]; }
  ObjectRef& m128() { return pictures[TierAt(128)]; }
  ObjectRef& m256() { return pictures[TierAt(256)]; }
  ObjectRef& m512() { return pictures[TierAt(512)]; }
  int ran = 0;  // the reward, 1 … 4 for 64 … 512: the ran-th of those tiers; kept between showings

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
