// BoxCollider2D: one box fixture.
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/PhysicsBody.h"

namespace zv {

// BuildShapes reads size_, so it is stored first; a hidden collider uses it when next shown.
void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  Rebuild();
}

void BoxCollider2D::BuildShapes(physics_detail::ShapeBuilder& builder) const { builder.Box(offset(), size_); }

}  // namespace zv
