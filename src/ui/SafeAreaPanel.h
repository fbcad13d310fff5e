// Fits its object's interface rectangle to the safe area: once when created, and again on
// each change announced while it is shown (a hidden panel keeps its anchors until the next
// change after it is shown again). The rectangle must sit in a full-screen rectangle, so
// that anchors are fractions of the screen. Main thread only.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/Rect.h"
#include "ui/SafeArea.h"

namespace zv {

class RectTransform;

class SafeAreaPanel : public Component {
 public:
  SafeAreaPanel() = default;
  // A copy subscribes on its own when shown.
  SafeAreaPanel(const SafeAreaPanel& other) : Component(other) {}

  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;

  // Anchors the rectangle from (x ÷ W, y ÷ H) to ((x + width) ÷ W, (y + height) ÷ H), W × H
  // the screen in pixels; offsets stay as they are.
  void RefreshPanel(const Rect& safeArea);

 private:
  Ref<RectTransform> panel_;
  SafeAreaEvent::Token token_ = 0;
};

}  // namespace zv
