/*
 * A handle stores only an id and asks the current engine for its target on each access. While a
 * CloneScope lives, copying a handle on that thread translates its id through the scope's map.
 */
#include "platform/engine/Handle.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"

namespace zv {
namespace {
thread_local const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>* tCloneMap = nullptr;
}

CloneScope::CloneScope(const std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map)
    : previous_(tCloneMap) {
  // Only the address is kept, so the map must outlive the scope; entries added later are seen too.
  tCloneMap = &map;
}
// Puts back the enclosing scope's map, so nested scopes must end in reverse order.
CloneScope::~CloneScope() { tCloneMap = previous_; }

ObjectId CloneScope::Remap(ObjectId id) {
  if (!tCloneMap) return id;
  auto it = tCloneMap->find(id);
  // Ids outside the copied tree have no entry and keep their target.
  return it == tCloneMap->end() ? id : it->second;
}

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->id() : ObjectId{}) {}

SceneObject* ObjectRef::get() const {
  if (id_.generation == 0) return nullptr;
  Engine* e = Engine::TryCurrent();
  return e ? e->Resolve(id_) : nullptr;
}

SceneObject* ObjectRef::operator->() const {
  SceneObject* o = get();
  if (!o) EmptyHandleAbort("object");
  return o;
}

Component* ResolveComponent(const ObjectRef& object, std::uint32_t slot) {
  SceneObject* o = object.get();
  return o ? o->ComponentAt(slot) : nullptr;
}

void EmptyHandleAbort(const char* what) {
  std::fprintf(stderr, "fatal: dereferenced an empty %s handle (test it before use)\n", what);
  std::abort();
}

}  // namespace zv
