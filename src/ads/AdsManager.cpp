// The mediation ads. For now the operations only carry their names: the screens call them
// at the right moments, and nothing is shown until the ad flows are filled in.
#include "ads/AdsManager.h"

namespace zv {

void AdsManager::showBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::ShowMRec() {}
void AdsManager::HideMRec() {}
void AdsManager::showIntertital() {}
void AdsManager::LoadInter() {}
void AdsManager::LoadRewardedAd() {}
void AdsManager::ShowVideoReward(std::function<void(bool)> /*action*/) {}
bool AdsManager::isAvableVideo() { return false; }

}  // namespace zv
