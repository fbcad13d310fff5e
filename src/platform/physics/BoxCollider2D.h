// An axis-aligned (in the object's frame) box shape: full size and centre offset in
// the object's local metres.
#pragma once
#include "platform/physics/Collider2D.h"

namespace zv {

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size) : size_(size) {}

  // Full width and height, metres, (1, 1) unless set; a side <= 0 gives no shape.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 private:
  void BuildShapes(physics_detail::ShapeBuilder& builder) const override;
  Vec2 size_{1, 1};
};

}  // namespace zv
