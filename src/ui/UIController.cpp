/*
 * Asks the ads manager for the banner at scene start, if one exists.
 */
#include "ui/UIController.h"

#include "ads/AdsManager.h"

namespace zv {

void UIController::OnStart() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->showBanner();
}

}  // namespace zv
