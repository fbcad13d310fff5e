#include "ui/LoadingMana.h"

#include "ads/AppOpenAdManager.h"
#include "platform/present/Image.h"

namespace zv {

void LoadingMana::OnStart() {
  currentTime = 0;
  isShowAOA = false;
}

float LoadingMana::fill() const {
  if (const Image* img = imgFill.get()) return img->fillAmount();
  return timeLoad > 0 ? Clamp01(currentTime / timeLoad) : 1.0f;
}

void LoadingMana::OnFrame() {
  speed = Random::Game().Range(kMinSpeed, kMaxSpeed);
  if (timeLoad > currentTime) {
    // The frame's own duration, not the game's scaled time: the app-open ad offered at 97 % holds
    // the game's time while it covers the screen, and the scene load must not wait on it.
    currentTime += Time::unscaledDeltaTime() * speed;
    if (Image* img = imgFill.get()) img->SetFillAmount(currentTime / timeLoad);
  }
  if (!isShowAOA && fill() > kOfferAt) {
    AppOpenAdManager::Instance().ShowAdIfAvailable();
    isShowAOA = true;
  }
  if (fill() == 1.0f) LoadScene();
}

void LoadingMana::LoadScene() { engine().LoadScene("MainGame"); }

}  // namespace zv
