// CircleCollider2D: one circle fixture.
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/PhysicsBody.h"

namespace zv {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}

// Passes the radius unscaled; the builder applies the object's scale and skips a result not above
// 0.
void CircleCollider2D::BuildShapes(physics_detail::ShapeBuilder& builder) const {
  builder.Circle(offset(), radius_);
}

}  // namespace zv
