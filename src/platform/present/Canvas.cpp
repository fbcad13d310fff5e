// Canvas scale factor and screen rectangle.
#include "platform/present/Canvas.h"

#include "platform/engine/SceneObject.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/InterfaceSystem.h"
#include "platform/present/Screen.h"

namespace zv {

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  InterfaceSystem::MarkChanged();
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->shown() ? scaler->scaleFactor() : 1.0f;
}

Rect Canvas::pixelRect() const {
  const Screen& screen = Screen::Current();
  return {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

void Canvas::OnShow() { InterfaceSystem::MarkChanged(); }
void Canvas::OnHide() { InterfaceSystem::MarkChanged(); }
// The flattened tree holds plain pointers to interface components: never past their end.
void Canvas::OnDestroyed() { InterfaceSystem::MarkChanged(); }

}  // namespace zv
