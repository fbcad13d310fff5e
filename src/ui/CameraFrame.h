// Fits its object's interface rectangle to the main camera's rectangle on the screen, every
// frame, so that what is placed in it (the menu column beside the dropper) keeps its place
// next to the field whatever room the screen's layout gives the field. The rectangle must sit
// directly in a full-screen canvas, as a safe-area panel does.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/RectTransform.h"

namespace zv {


class CameraFrame : public Component {
 public:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Fit();
  Ref<RectTransform> rect_;
};

}  // namespace zv
