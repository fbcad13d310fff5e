// Base of everything an interface draws (pictures, labels): a colour and whether the ray
// cast may hit it. A graphic needs a RectTransform on its object to take up space.
#pragma once
#include "platform/engine/Component.h"
#include "platform/present/Color.h"

namespace zv {

class Graphic : public Component {
 public:
  // Scene values. The colour tints what is drawn (multiplied into a picture's own colours).
  Color color = Color::White();
  // Hit by the ray cast, and so blocks touches to what lies behind it, while shown.
  bool raycastTarget = true;

  // They keep the interface's hit list current: a subclass that overrides one calls it too.
  void OnShow() override;
  void OnHide() override;
  void OnDestroyed() override;
};

}  // namespace zv
