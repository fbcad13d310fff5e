// Current event system, its ray cast and the press/release dispatch to buttons.
#include "platform/present/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/Pointer.h"

namespace zv {

// Turns pointer presses and releases into button clicks. OnFrame remembers the button found under
// a press and clicks it if the release finds the same one. OnShow and OnHide register with the
// interface system, which names the one event system that may act.
EventSystem* EventSystem::Current() {
  Engine* engine = Engine::TryCurrent();
  const InterfaceSystem* ui = engine ? engine->FindSystem<InterfaceSystem>() : nullptr;
  return ui ? ui->currentEventSystem() : nullptr;
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) const {
  Engine::Current().System<InterfaceSystem>().RaycastAll(screenPoint, results);
}

Button* EventSystem::ButtonAt(Vec2 screenPoint) const {
  RaycastAll(screenPoint, hits_);
  if (hits_.empty()) return nullptr;
  // The nearest ancestor with a button decides: if that button is not shown, the search ends
  // without trying those further up.
  for (SceneObject* o = hits_.front().object.get(); o; o = o->parent())
    if (Button* b = o->GetComponent<Button>()) return b->shown() ? b : nullptr;
  return nullptr;
}

void EventSystem::OnFrame() {
  if (Current() != this) return;
  const Pointer* pointer = Engine::Current().FindSystem<Pointer>();
  if (!pointer) return;
  if (pointer->downThisFrame()) pressed_ = ButtonAt(pointer->position());
  // Checked after the press, so a press and release within one frame still click.
  if (pointer->upThisFrame()) {
    Button* released = ButtonAt(pointer->position());
    const bool same = released && pressed_.get() == released;
    pressed_ = nullptr;
    if (same) released->Click();
  }
}

void EventSystem::OnShow() { Engine::Current().System<InterfaceSystem>().AddEventSystem(*this); }

void EventSystem::OnHide() {
  pressed_ = nullptr;
  if (auto* ui = Engine::Current().FindSystem<InterfaceSystem>()) ui->RemoveEventSystem(*this);
}

}  // namespace zv
