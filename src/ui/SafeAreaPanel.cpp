/*
 * Turns safe-area rectangles into anchors on the RectTransform looked up at creation. Creation
 * applies the current area at once, and a subscription that lasts from show to hide passes on
 * later ones.
 */
#include "ui/SafeAreaPanel.h"

#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"

namespace zv {

void SafeAreaPanel::OnCreate() {
  panel_ = GetComponent<RectTransform>();
  RefreshPanel(Screen::Current().safeArea());
}

void SafeAreaPanel::OnShow() {
  // The callback captures a Ref instead of this, so it checks for the component on each call
  // before using it.
  const Ref<SafeAreaPanel> self = this;
  token_ = SafeArea::OnSafeAreaChanged.Subscribe([self](const Rect& area) {
    if (SafeAreaPanel* p = self.get()) p->RefreshPanel(area);
  });
}

void SafeAreaPanel::OnHide() {
  SafeArea::OnSafeAreaChanged.Unsubscribe(token_);
  token_ = 0;
}

void SafeAreaPanel::RefreshPanel(const Rect& safeArea) {
  RectTransform* rect = panel_.get();
  if (!rect) return;
  const Screen& screen = Screen::Current();
  rect->AnchorToScreenArea(safeArea, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

}  // namespace zv
