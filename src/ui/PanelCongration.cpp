#include "ui/PanelCongration.h"

#include <vector>

#include "game/GameController.h"
#include "storage/AudioManager.h"

namespace zv {

void PanelCongration::OnShow() {
  Opened(&AudioManager::congra);
  InitReward_One();
}

void PanelCongration::WatchAds() {
  Play(&AudioManager::btn);
  OfferReward();
}

void PanelCongration::BtnExit() {
  AskInterstitial();
  Play(&AudioManager::btn);
  Close();
}

namespace {
// The tiers a reward may be, in table order: those with a "has existed" flag.
std::vector<const Tier*> RewardTiers() {
  std::vector<const Tier*> tiers;
  for (const Tier& t : kTiers)
    if (t.existed) tiers.push_back(&t);
  return tiers;
}

// How many reward tiers the draw may pick: the flags set from the lowest up, when no flag above
// them is set; 0 when there is a gap.
int Choices(const std::vector<const Tier*>& tiers) {
  std::size_t set = 0;
  while (set < tiers.size() && tiers[set]->existed.get() == 1) ++set;
  for (std::size_t i = set; i < tiers.size(); ++i)
    if (tiers[i]->existed.get() == 1) return 0;
  return static_cast<int>(set);
}
}  // namespace

void PanelCongration::InitReward_One() {
  for (const ObjectRef& m : pictures.values)
    if (SceneObject* o = m.get()) o->SetActive(false);
  const std::vector<const Tier*> tiers = RewardTiers();
  const int choices = Choices(tiers);
  if (choices == 0) return;
  ran = Random::Game().Range(1, choices + 1);
  if (SceneObject* o = pictures[*tiers[static_cast<std::size_t>(ran - 1)]].get()) o->SetActive(true);
}

void PanelCongration::Grant() {
  Close();
  const std::vector<const Tier*> tiers = RewardTiers();
  if (ran >= 1 && static_cast<std::size_t>(ran) <= tiers.size())
    GameController::Instance().SpawnReward(*tiers[static_cast<std::size_t>(ran - 1)]);
}

}  // namespace zv
