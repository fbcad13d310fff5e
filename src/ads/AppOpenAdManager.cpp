// App-open ads. Registration is complete; loading and showing only carry their names
// until the second network's flow is filled in.
#include "ads/AppOpenAdManager.h"

#include "platform/ads/SecondAdNetwork.h"

namespace zv {

AppOpenAdManager& AppOpenAdManager::Instance() {
  if (!instance) Engine::Current().CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
  return *instance;
}

void AppOpenAdManager::OnCreate() {
  if (!instance) {
    Engine::Current().MarkSurvive(object());
    instance = this;
  }
  AD_UNIT_ID = AD_UNIT_ID_ANDROID;
}

void AppOpenAdManager::OnDestroyed() {
  if (instance.get() == this) instance.Reset();
}

void AppOpenAdManager::LoadAd() {}
void AppOpenAdManager::ShowAdIfAvailable() {}

}  // namespace zv
