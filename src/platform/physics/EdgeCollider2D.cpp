// EdgeCollider2D: one two-sided segment fixture per pair of neighbouring points.
#include "platform/physics/EdgeCollider2D.h"

#include "platform/physics/PhysicsBody.h"

namespace zv {
namespace {
// Turns the stored points into edge shapes in the object's local space, and has them rebuilt when
// the points are replaced.
constexpr float kMinSegment = 1e-4f;  // metres
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  Rebuild();
}

void EdgeCollider2D::BuildShapes(physics_detail::ShapeBuilder& builder) const {
  if (points_.size() < 2) return;
  Vec2 last = points_[0];
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Vec2 p = points_[i];
    // Negated so a NaN distance is skipped too. `last` stays put, so short steps add up.
    if (!((p - last).SqrMagnitude() > kMinSegment * kMinSegment)) continue;
    builder.Edge(last + offset(), p + offset());
    last = p;
  }
}

}  // namespace zv
