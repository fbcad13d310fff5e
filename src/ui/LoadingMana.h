// The loading screen's progress bar: it fills at a pace drawn afresh each frame (0.5× to
// 2×, so about timeLoad ÷ 1.25 seconds in all), offers an app-open ad once just before it
// is full, and loads "MainGame" when it is full.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Image;

class LoadingMana : public Component {
 public:
  // ---- scene values and state ----
  Ref<Image> imgFill;      // the bar (a filled image)
  float timeLoad = 3;      // nominal loading time, seconds; above 0
  float currentTime = 0;   // progress, seconds at pace 1
  float speed = 1;         // this frame's pace
  bool isShowAOA = false;  // the app-open offer has been made

  static constexpr float kMinSpeed = 0.5f, kMaxSpeed = 2.0f;
  static constexpr float kOfferAt = 0.97f;

  void OnStart() override;
  void OnFrame() override;
  void LoadScene();

  // The bar's fill (0..1).
  float fill() const;
};

}  // namespace zv
