/*
 * Converts between local and world values by walking the owner's parent chain on each call, with
 * nothing cached. At each level a point is scaled, then rotated, then moved, and the inverse
 * undoes this in the opposite order, starting from the root. The setters solve for the local value
 * under the current parent.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace zv {
namespace {
const Transform* ParentOf(const SceneObject& o) {
  const SceneObject* p = o.parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 p) const {
  for (const Transform* t = this; t; t = ParentOf(*t->owner_)) {
    // With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    const Vec2 r = zv::Rotate({p.x * t->localScale_.x, p.y * t->localScale_.y}, t->localRotation_);
    p = Vec3{r.x, r.y, p.z * t->localScale_.z} + t->localPosition_;
  }
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = ParentOf(*owner_);
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  const Vec3 d = inParent - localPosition_;
  const Vec2 r = zv::Rotate({d.x, d.y}, -localRotation_);
  // A zero scale has no inverse, so that axis yields 0 instead of infinity or NaN.
  auto div = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* parent = ParentOf(*owner_);
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

float Transform::rotation() const {
  // The sum is not wrapped: 270 under a parent at 180 gives 450.
  float r = 0;
  for (const Transform* t = this; t; t = ParentOf(*t->owner_)) r += t->localRotation_;
  return r;
}

Vec3 Transform::lossyScale() const {
  Vec3 s{1, 1, 1};
  for (const Transform* t = this; t; t = ParentOf(*t->owner_))
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  return s;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = ParentOf(*owner_);
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = ParentOf(*owner_);
  localRotation_ = worldDegrees - (parent ? parent->rotation() : 0.0f);
}

}  // namespace zv
