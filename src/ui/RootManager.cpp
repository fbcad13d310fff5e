/*
 * Registers the surviving instance as the app's flags, reads the version facts at start and times
 * the interstitial cap.
 */
#include "ui/RootManager.h"

#include "ads/AdsManager.h"
#include "storage/GameData.h"
#include "storage/UtilGame.h"

namespace zv {

void RootManager::OnCreate() {
  CreateSurviving();
  // A duplicate met in a later scene is not Instance, so it must not register in the survivor's
  // place.
  if (Instance.get() == this) Register(Instance);
}

void RootManager::OnDestroyed() {
  Singleton::OnDestroyed();
  Unregister();
}

void RootManager::OnStart() {
  version = VersionDigits(Engine::Current().application().version());
  InNewVersion = UtilGame::GetDataBool(UtilGame::KEY_NEWVERSION, false, "none");
}

void RootManager::CappingInter() { StartRoutine(TimerCapInter(1)); }

Routine RootManager::TimerCapInter(float vaTimer) {
  isCapInter = false;
  float t = vaTimer;
  while (t < static_cast<float>(GameData::TimeInterAds())) {
    // The count rises before the wait, which shortens the time: from 1 with TimeInterAds at 30,
    // the 29th pass reaches 30 after 28 one-second waits, and the cap opens then.
    t += 1;
    if (t >= static_cast<float>(GameData::TimeInterAds())) {
      isCapInter = true;
      if (AdsManager* ads = AdsManager::Instance.get()) ads->LoadInter();
    }
    co_await Seconds(1.0f);
  }
  co_await NextFrame();
}

std::string RootManager::VersionDigits(const std::string& appVersion) {
  std::string digits;
  for (char c : appVersion)
    if (c != '.') digits += c;
  return digits;
}

}  // namespace zv
