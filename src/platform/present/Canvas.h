// The root of an interface: a screen overlay covering the whole screen, drawn over the world.
// Elements under it are drawn in hierarchy order (later ones in front); root canvases are
// drawn by sorting order, ties in hierarchy order. A canvas inside another canvas is laid out
// as an ordinary element of the outer one and takes its scale factor.
#pragma once
#include "platform/engine/Component.h"
#include "platform/present/Rect.h"

namespace zv {

class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Screen pixels per canvas unit: the CanvasScaler on this object, else 1.
  float scaleFactor() const;
  // The whole screen, in pixels.
  Rect pixelRect() const;

  void OnShow() override;
  void OnHide() override;
  void OnDestroyed() override;

 private:
  int sortingOrder_ = 0;
};

}  // namespace zv
