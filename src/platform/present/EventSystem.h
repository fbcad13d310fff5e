// The event system: the interface's ray cast for game code, and the dispatch of primary-
// pointer presses to buttons. A press and a release over the same interactable button
// (the front-most element under the pointer, or an ancestor of it) click that button, in
// the frame of the release. Only the current event system, the first one shown, does this;
// with none, the interface reports nothing under the pointer and buttons get no presses.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/present/InterfaceSystem.h"

namespace zv {

class Button;

class EventSystem : public Component {
 public:
  EventSystem() = default;
  EventSystem(const EventSystem& other) : Component(other) {}

  // The current event system of the current engine, or nullptr when none is shown. The
  // pointer is good for the calling code only.
  static EventSystem* Current();

  // The shown raycast-target elements under `screenPoint` (pixels, origin bottom-left),
  // front-most first. See InterfaceSystem::RaycastAll.
  void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) const;

  // The button a press at `screenPoint` would reach, or nullptr.
  Button* ButtonAt(Vec2 screenPoint) const;

  void OnShow() override;
  void OnHide() override;
  void OnFrame() override;

 private:
  Ref<Button> pressed_;
  mutable std::vector<RaycastResult> hits_;
};

}  // namespace zv
