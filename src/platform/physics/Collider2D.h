// Base of the 2D collision shapes. A collider's shape belongs to the Rigidbody2D on
// the same object, or, without one, to a static body of the collider's own.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class b2Fixture;

namespace zv {

class Rigidbody2D;
namespace physics_detail {
struct Body;
class ShapeBuilder;
}  // namespace physics_detail

// The shape is in the world exactly while the collider is shown: SetEnabled(false), or
// hiding its object, takes it out at once (it touches nothing, solid or sensor), and
// showing it again puts it back, reporting what it then touches at the next step.
// Geometry is in the object's local space (metres), scaled by the object's scale; a
// change of scale rebuilds the shape at the next step. Settings may be changed at
// any time; copies take the settings, never the shape.
class Collider2D : public Component {
 public:
  Collider2D(const Collider2D& other);
  ~Collider2D() override;

  // A trigger volume (sensor): reports entries, pushes nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Coulomb friction (0.4 unless set) and restitution (0 unless set). Contacts that
  // already exist keep the values they started with.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  // Shift of the shape from the object's origin, local metres.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);

  // The Rigidbody2D the shape belongs to, or nullptr for a static shape of its own.
  Rigidbody2D* attachedRigidbody() const;
  // True while the shape is in the world.
  bool hasShape() const { return !fixtures_.empty(); }

 protected:
  Collider2D() = default;
  // Describes the shape to the builder, in local metres (offset included).
  virtual void BuildShapes(physics_detail::ShapeBuilder& builder) const = 0;
  // Subclasses call this after a change of geometry.
  void Rebuild();

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;
  void OnCreate() final;
  void OnShow() final;
  void OnHide() final;
  void OnDestroyed() final;
  void Attach();
  void Detach();
  void BuildFixtures();
  void DropFixtures();
  // The body went away with its shapes (PhysicsWorld::DestroyBody).
  void BodyGone();

  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float bounciness_ = 0;
  Vec2 offset_{};
  physics_detail::Body* attached_ = nullptr;  // the body the shape goes on
  physics_detail::Body* ownBody_ = nullptr;   // set when that body is our own static one
  std::vector<b2Fixture*> fixtures_;
};

}  // namespace zv
