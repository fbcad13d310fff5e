// Base of every scene component. The engine owns components; it calls the
// lifecycle hooks below on the main thread, in the frame order of Engine.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Fnv1a.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace zv {

class Engine;
class SceneObject;
class Transform;
struct Contact;
struct TriggerHit;

class Component {
 public:
  Component() = default;
  // Copying a component copies its scene values, never its engine bookkeeping.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // --- lifecycle hooks (all optional) ---
  // Once, when the engine creates the component (for a scene: after the whole scene is built).
  virtual void OnCreate() {}
  // Each time the component becomes shown: its object active in hierarchy and the component enabled.
  virtual void OnShow() {}
  // Each time it stops being shown, and before destruction if shown.
  virtual void OnHide() {}
  // Once, before its first frame step (at the start of the first frame in which it is shown).
  virtual void OnStart() {}
  // Once per frame while shown. Not overriding it keeps the component off the frame list.
  virtual void OnFrame() { wantsFrame_ = false; }
  // Physics reports, dispatched after the step that found them.
  virtual void OnContact(const Contact&) {}
  virtual void OnTriggerEnter(const TriggerHit&) {}
  // Once, when the component or its object is destroyed.
  virtual void OnDestroyed() {}
  // The application was sent to the background (true) or came back (false); raised by the
  // backend (a hidden page, a paused phone app) or the driver's pause command.
  virtual void OnAppPaused(bool /*paused*/) {}
  // The application is being quit by the player or the system (not killed): the last chance
  // to save. Raised once, between frames.
  virtual void OnAppQuit() {}

  // --- access; valid from creation until destruction ---
  SceneObject& object() const { return *object_; }
  ObjectRef objectRef() const;
  Transform& transform() const;
  // The engine that owns this component's object: the one to ask for time, random numbers,
  // systems and other objects, rather than whichever engine is current.
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;
  template <class T>
  T* GetComponent() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Shown: enabled and the object active in hierarchy.
  bool shown() const { return shown_; }
  // Index of this component on its object (stable: removed components leave a gap).
  std::uint32_t slotIndex() const { return slot_; }

  // --- delayed calls: run on scaled time, also while hidden, die with the object ---
  template <class T>
  void Invoke(void (T::*method)(), float seconds);
  template <class T>
  void CancelInvoke(void (T::*method)());
  template <class T>
  bool IsInvoking(void (T::*method)()) const;
  // Seconds of scaled time until the earliest pending call of `method`, or a negative
  // number when none is pending.
  template <class T>
  float InvokeRemaining(void (T::*method)()) const;
  void CancelInvoke();

  // --- resumable routines: the first step runs inside this call; stopped by the
  // returned handle, or when this component is hidden or destroyed ---
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class Engine;
  friend class SceneObject;
  // Room a delayed call keeps for its member-function pointer (two words on the ABIs we build for).
  static constexpr std::size_t kMethodBytes = 16;
  template <class T>
  static std::uint64_t MethodKey(void (T::*method)());
  void ScheduleCall(std::uint64_t key, void (*thunk)(Component&, const void*), const void* method,
                    std::size_t size, float seconds);
  void CancelCall(std::uint64_t key);
  bool HasCall(std::uint64_t key) const;
  float CallRemaining(std::uint64_t key) const;

  SceneObject* object_ = nullptr;
  std::uint32_t slot_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool shown_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool wantsFrame_ = true;
  bool onFrameList_ = false;
  bool dying_ = false;
};

template <class T>
std::uint64_t Component::MethodKey(void (T::*method)()) {
  // A stable key per (class, method) pair: hash of the pointer-to-member bytes.
  Fnv1a h;
  h.Add(&method, sizeof method);
  return h.value();
}

template <class T>
void Component::Invoke(void (T::*method)(), float seconds) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(sizeof(method) <= kMethodBytes, "a delayed call cannot hold this member-function pointer");
  ScheduleCall(
      MethodKey(method),
      [](Component& c, const void* m) {
        auto pm = *static_cast<void (T::*const*)()>(m);
        (static_cast<T&>(c).*pm)();
      },
      &method, sizeof(method), seconds);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
  CancelCall(MethodKey(method));
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
  return HasCall(MethodKey(method));
}

template <class T>
float Component::InvokeRemaining(void (T::*method)()) const {
  return CallRemaining(MethodKey(method));
}

}  // namespace zv
