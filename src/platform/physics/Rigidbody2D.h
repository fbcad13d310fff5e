// A 2D rigid body for its scene object: the object's world position and rotation are
// the body's pose. Colliders on the same object are its shapes.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zv {

class PhysicsWorld;
class Collider2D;
namespace physics_detail {
struct Body;
}

enum class BodyType {
  Dynamic,    // moved by gravity, contacts and impulses
  Kinematic,  // no gravity, not moved by contacts; follows its object (or its velocity)
  Static,     // never moves by itself; follows its object when game code moves it
};

// Every setting may be changed at any time: on a template or before creation it is
// stored, on a live body it applies at once. Copies take the settings, never the body
// (a copy of a moving object starts at rest).
// The body exists from creation to destruction; it is out of the world while the
// component is hidden or not simulated.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  BodyType bodyType() const { return type_; }
  // Switching keeps the pose and, unless to Static, the velocity.
  void SetBodyType(BodyType type);
  // Multiplies the world's gravity for this body (1 unless set). Wakes the body.
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Kilograms (1 unless set), whatever the size of the shapes; <= 0 takes the mass
  // of the shapes at density 1 kg/m^2. Dynamic bodies only.
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  // Velocity damping, per second (0 and 0.05 unless set).
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  // False takes the body out of the world (no motion, no contacts) while keeping it.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Metres per second, world space.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // An instantaneous push at the centre of mass, newton-seconds in world space:
  // velocity changes by impulse / mass at once. Dynamic bodies only; wakes the body.
  void AddImpulse(Vec2 impulse);

  // The body's pose as the world sees it (world metres, degrees). Equals the object's
  // after each step; before creation, the object's.
  Vec2 position() const;
  float rotation() const;
  bool awake() const;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  void OnDestroyed() override;
  // The live body, created on first need (a collider on this object may need it
  // before this component's own creation hook has run).
  physics_detail::Body* EnsureBody();
  void RefreshEnabled();

  BodyType type_ = BodyType::Dynamic;
  float gravityScale_ = 1;
  float mass_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  Vec2 velocity_{};            // until the body exists
  float angularVelocity_ = 0;  // degrees per second, until the body exists
  physics_detail::Body* body_ = nullptr;
};

}  // namespace zv
