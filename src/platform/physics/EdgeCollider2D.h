// An open polyline shape (walls): points in the object's local metres, solid from
// both sides. With fewer than two points it has no shape.
#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace zv {

class EdgeCollider2D : public Collider2D {
 public:
  EdgeCollider2D() = default;
  explicit EdgeCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

  // The polyline, in order; empty unless set. Points closer than a tenth of a
  // millimetre to the previous one add no segment.
  const std::vector<Vec2>& points() const { return points_; }
  // Replaces the polyline; a live shape is rebuilt at once.
  void SetPoints(std::vector<Vec2> points);

 private:
  void BuildShapes(physics_detail::ShapeBuilder& builder) const override;
  std::vector<Vec2> points_;
};

}  // namespace zv
