// A pressable interface button. Its click listeners run, in order, when the primary pointer
// is pressed and released over it (the event system's dispatch) or when Click is called.
// Two kinds of listener:
//   - wired ones, Wire(Ref<T>, &T::Method): scene wiring through a handle; they are copied
//     with the object and, inside a copied tree, redirected to the copy. A listener whose
//     target is gone is skipped.
//   - run-time ones, AddListener(function): added by code; never copied with the object,
//     since what they capture belongs to the original.
// Wired listeners run first, then run-time ones, each in the order added.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class Button : public Component {
 public:
  Button() = default;
  Button(const Button& other) : Component(other), interactable(other.interactable), wired_(other.wired_) {}

  // Scene value: a button that is not interactable ignores presses and Click.
  bool interactable = true;

  void AddListener(std::function<void()> listener) { runtime_.push_back(std::move(listener)); }
  template <class T>
  void Wire(Ref<T> target, void (T::*method)()) {
    wired_.push_back([target, method] {
      if (T* t = target.get()) (t->*method)();
    });
  }
  // Removes the run-time listeners; the scene's wiring stays.
  void RemoveAllListeners() { runtime_.clear(); }
  std::size_t listenerCount() const { return wired_.size() + runtime_.size(); }

  // Runs every listener once, in order, when the button is shown and interactable. Listeners
  // added or removed by a listener take effect from the next click. Returns whether it ran.
  bool Click();

 private:
  std::vector<std::function<void()>> wired_;
  std::vector<std::function<void()>> runtime_;
};

}  // namespace zv
