// Click dispatch to a button's listeners.
#include "platform/present/Button.h"

#include "platform/engine/Engine.h"
#include "platform/present/InterfaceSystem.h"

namespace zv {

bool Button::Click() {
  if (!shown() || !interactable) return false;
  Engine::Current().System<InterfaceSystem>().NoteClick(object().id());
  // Copies: a listener may add or remove listeners, or the object may be copied meanwhile.
  const std::vector<std::function<void()>> wired = wired_;
  const std::vector<std::function<void()>> runtime = runtime_;
  for (const auto& f : wired) f();
  for (const auto& f : runtime) f();
  return true;
}

}  // namespace zv
