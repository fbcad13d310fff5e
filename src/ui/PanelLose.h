// The screen of a lost run. Replay clears the field and starts a fresh run behind an
// interstitial; Continue, paid by a rewarded video (free with ads off), bounces and shakes
// the field, removes a random part of the balls and lets the same run go on.
#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "ui/RewardedPanel.h"

namespace zv {

class Text;

class PanelLose : public RewardedPanel {
 public:
  // ---- scene value ----
  ObjectRef effect;  // template of the burst shown where each removed ball stood
  // The run's result: its final score, the best kept on this device, and the new-best
  // moment (text and glow, with its own sound), shown only when the run set a new best.
  Ref<Text> txtScore, txtBest;
  ObjectRef newBest;

  static constexpr const char* kRewardEvent = "ads_reward_show_item";
  static constexpr float kEffectSeconds = 1;

  // The usual shown steps and the `lose` clip; then the run's result.
  void OnShow() override;
  void OnHide() override { Closed(); }

  void BtnReplay();
  void BtnContinue() { OfferReward(); }
  // Close with an interstitial; for a scene binding, nothing calls it.
  void OffPanel();
  // Picks a child of the game controller n times (n read once, repeats allowed) and
  // destroys it with a burst per pick, so between 1 and n of the n balls go.
  void DeleteObj();
  // A copy of `obj` at `pos`, unrotated, destroyed 1 s later.
  void SpawnEffect(const ObjectRef& obj, Vec3 pos);
  // "Score 12,345", as the panel shows a final score.
  static std::string ScoreText(int score);

 protected:
  void Grant() override;
  const char* RewardEvent() const override { return kRewardEvent; }
};

}  // namespace zv
