/*
 * Keeps a scene object's place in the hierarchy, its effective activity and its component list
 * consistent. Parent and child links are handles resolved on use, so a link whose object is gone
 * is skipped. SetActive and SetParent both finish in RefreshActive, which carries the new state
 * down the subtree and tells the engine which components became shown or hidden.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace zv {

SceneObject::SceneObject(Engine& engine, ObjectId id, std::string name)
    : engine_(&engine), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
  std::string p = name_;
  // Prepends each ancestor: "Ball" becomes "Board/Ball", then "Root/Board/Ball".
  for (const SceneObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

// Through the object's own engine: the parent lives there, whichever engine is current.
SceneObject* SceneObject::parent() const { return engine_->Resolve(parent_.id()); }

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const ObjectRef& c : children_)
    if (SceneObject* o = c.get(); o && o->name_ == name) return o;
  return nullptr;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const SceneObject* p = parent();
  RefreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = !template_ && activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Indexed, with the size read again each pass, because a hook may attach a component and
  // reallocate the vector.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c || !c->created_ || c->dying_) continue;
    const bool shown = now && c->enabled_;
    if (shown != c->shown_) engine_->ComponentShownChanged(*c, shown);
  }
  // Hooks may add or remove children; walk a snapshot.
  const std::vector<ObjectRef> kids = children_;
  // A hook may have moved a child away or toggled this object, so the parent link is checked again
  // and the current flag is passed, not `now`.
  for (const ObjectRef& k : kids)
    if (SceneObject* o = k.get(); o && o->parent_ == ref()) o->RefreshActive(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (parent == this || parent == this->parent()) return;
  for (const SceneObject* p = parent; p; p = p->parent())
    if (p == this) return;  // refusing a cycle
  // Read before the link changes, since world values are composed through the current parent.
  const Vec3 worldPos = transform_.position();
  const float worldRot = transform_.rotation();
  engine_->RemoveFromParent(*this);
  parent_ = parent ? parent->ref() : ObjectRef();
  if (parent) {
    parent->children_.push_back(ref());
    scene_ = parent->scene_;
  } else {
    engine_->AddRoot(*this);
  }
  if (keepWorldPosition) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
  }
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, Cloner cloner) {
  Component& c = *component;
  c.object_ = this;
  // The size before the push is the component's index: the third one gets slot 2.
  c.slot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(std::move(component));
  lookups_.clear();
  cloners_.push_back(cloner);
  engine_->ComponentAttached(c);
  return c;
}

}  // namespace zv
