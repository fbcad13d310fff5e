// A scene object: name, tag, activity, hierarchy, transform and components.
// Owned by the engine; game code holds ObjectRef handles, never raw pointers across calls.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"

namespace zv {

class Engine;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  ObjectRef ref() const { return ObjectRef(id_); }
  ObjectId id() const { return id_; }
  // 1, 2, 3 … in creation order within one engine: a stable, readable id for tools.
  std::uint64_t serial() const { return serial_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // "/"-joined names from the scene root down.
  std::string path() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Shows or hides the object and its subtree (shown/hidden hooks run at once).
  void SetActive(bool active);
  // A template is scene data to be copied; its components never run.
  bool isTemplate() const { return template_; }
  // Destroy was requested; the object still answers until the end of the frame.
  bool destroyPending() const { return destroyPending_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const;
  const std::vector<ObjectRef>& children() const { return children_; }
  // Re-parents (nullptr: make it a root of its scene). Keeps the world position by default.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  SceneObject* FindChild(std::string_view name) const;

  // Adds a component. On a live object its creation (and shown) hooks run at once;
  // while a scene is being built they run after the whole scene is built.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeHidden = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* ComponentAt(std::uint32_t slot) const {
    return slot < components_.size() ? components_[slot].get() : nullptr;
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  SceneObject(Engine& engine, ObjectId id, std::string name);
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  Component& Attach(std::unique_ptr<Component> component, Cloner cloner);
  void RefreshActive(bool parentActive);

  Engine* engine_;
  ObjectId id_;
  std::uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int scene_ = 0;  // index of the scene the object belongs to (roots decide)
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool template_ = false;
  bool destroyPending_ = false;
  bool survives_ = false;
  Transform transform_{*this};
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;  // destroyed ones leave a null slot
  std::vector<Cloner> cloners_;
  // GetComponent's answers by type: a lookup made every frame (a ball's tier, its body) then
  // costs a few pointer comparisons instead of a dynamic_cast per component. A found
  // component is checked again on use (it may have died since); every entry is forgotten
  // when a component is attached, since a new one may answer a type that had none.
  struct Lookup {
    const void* type;
    std::uint32_t slot;  // kNoSlot: no component of the type
    void* found;         // the component as that type
  };
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;
  mutable std::vector<Lookup> lookups_;
};

// One address per type, the key of SceneObject's lookups.
template <class T>
inline constexpr char kComponentTypeKey = 0;

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  Cloner cloner = [](const Component& c) -> std::unique_ptr<Component> {
    return std::make_unique<T>(static_cast<const T&>(c));
  };
  return static_cast<T&>(Attach(std::move(component), cloner));
}

template <class T>
T* SceneObject::GetComponent() const {
  const void* type = &kComponentTypeKey<T>;
  Lookup* known = nullptr;
  for (Lookup& l : lookups_)
    if (l.type == type) {
      if (l.slot == kNoSlot) return nullptr;
      const Component* c = components_[l.slot].get();
      if (c && !c->dying_) return static_cast<T*>(l.found);
      known = &l;
      break;
    }
  Lookup answer{type, kNoSlot, nullptr};
  for (std::uint32_t i = 0; i < components_.size(); ++i)
    if (const auto& c = components_[i]; c && !c->dying_)
      if (auto* t = dynamic_cast<T*>(c.get())) {
        answer = {type, i, t};
        break;
      }
  if (known)
    *known = answer;
  else
    lookups_.push_back(answer);
  return static_cast<T*>(answer.found);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeHidden) const {
  if (includeHidden || activeInHierarchy_)
    if (T* t = GetComponent<T>()) return t;
  for (const ObjectRef& child : children_)
    if (SceneObject* o = child.get())
      if (T* t = o->GetComponentInChildren<T>(includeHidden)) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
Ref<T>::Ref(T* component) {
  if (component) {
    object_ = component->objectRef();
    slot_ = static_cast<const Component*>(component)->slotIndex();
  }
}

}  // namespace zv
