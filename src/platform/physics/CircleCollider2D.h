// A circle shape: radius and centre offset in the object's local metres.
#pragma once
#include "platform/physics/Collider2D.h"

namespace zv {

// Under a non-uniform scale the radius takes the larger of |scale x| and |scale y|.
class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) : radius_(radius) {}

  // Metres, 0.5 unless set; a radius <= 0 gives no shape.
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  void BuildShapes(physics_detail::ShapeBuilder& builder) const override;
  float radius_ = 0.5f;
};

}  // namespace zv
