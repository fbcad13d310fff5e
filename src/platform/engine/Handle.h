// Handles to engine-owned objects and components. A handle never dangles: once the
// engine has destroyed its target (at the end of a frame) it reads as empty.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace zv {

class SceneObject;
class Component;

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never issued: a default id is empty
  std::uint32_t engine = 0;      // which engine issued it, so a stale id from an earlier engine stays empty
  bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
  std::size_t operator()(const ObjectId& id) const {
    const std::uint64_t h = (static_cast<std::uint64_t>(id.engine) << 48) ^
                            (static_cast<std::uint64_t>(id.generation) << 24) ^ id.index;
    // Folded where size_t has 32 bits (WebAssembly); the same value where it has 64.
    if constexpr (sizeof(std::size_t) < sizeof(h)) return static_cast<std::size_t>(h ^ (h >> 32));
    return static_cast<std::size_t>(h);
  }
};

// While a tree is being copied, handles that point inside the source tree are
// redirected to the matching objects of the copy as they are copy-constructed.
class CloneScope {
 public:
  explicit CloneScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map);
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;
  static ObjectId Remap(ObjectId id);

 private:
  const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* previous_;
};

// Handle to a scene object.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(ObjectId id) : id_(id) {}
  ObjectRef(const SceneObject* object);  // NOLINT: implicit, like a pointer
  ObjectRef(const ObjectRef& other) : id_(CloneScope::Remap(other.id_)) {}
  ObjectRef& operator=(const ObjectRef& other) {
    id_ = CloneScope::Remap(other.id_);
    return *this;
  }

  // The object, or nullptr once it has been destroyed.
  SceneObject* get() const;
  // Precondition: not empty (checked; an empty handle aborts with a message).
  SceneObject* operator->() const;
  SceneObject& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

// Resolves slot `slot` of a live object; nullptr when either is gone.
Component* ResolveComponent(const ObjectRef& object, std::uint32_t slot);
[[noreturn]] void EmptyHandleAbort(const char* what);

// Handle to a component of class T (or a subclass).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* component);      // NOLINT: implicit, like a pointer
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
      : object_(other.object()), slot_(other.slot()) {}  // NOLINT

  T* get() const { return static_cast<T*>(ResolveComponent(object_, slot_)); }
  T* operator->() const {
    T* p = get();
    if (!p) EmptyHandleAbort("component");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return object_ == o.object_ && slot_ == o.slot_; }
  const ObjectRef& object() const { return object_; }
  std::uint32_t slot() const { return slot_; }
  void Reset() { object_.Reset(); }

 private:
  ObjectRef object_;
  std::uint32_t slot_ = 0;
};

}  // namespace zv
