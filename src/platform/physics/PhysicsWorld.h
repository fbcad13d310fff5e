// The physics system: one Box2D world per engine, stepped on the engine's fixed step.
// Each step pushes objects moved by game code into the world, steps it, writes the
// moving bodies' poses back to their objects, then dispatches the buffered reports.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/physics/Contact.h"

class b2World;

namespace zv {

class Rigidbody2D;
class Collider2D;
namespace physics_detail {
struct Body;
class ContactBuffer;
}  // namespace physics_detail

// Reached with engine.System<PhysicsWorld>(); created on first use (the first
// Rigidbody2D or collider creates it). Owned by the engine; main thread only.
//
// Reports are collected during the Box2D step and dispatched after it, in the order
// Box2D found them. A solid contact goes to every component of the first object, then
// to every component of the second, in the same step; a trigger entry goes to the
// solid side's object, then to the sensor's. Handlers may create, destroy, re-parent,
// hide and disable freely; a side whose object is gone or hidden, or whose shape has
// been disabled, by the time its turn comes is skipped. Disabled components are told
// too (only hidden objects are not).
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;

  // World gravity, metres per second squared; (0, -9.81) unless changed. Each body
  // scales it by its own gravity scale.
  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);
  // Solver iterations per step; 8 and 3 unless changed.
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void SetIterations(int velocity, int position);

  // Live bodies: one per Rigidbody2D, plus one static body per collider on an
  // object without a Rigidbody2D.
  std::size_t bodyCount() const { return bodies_.size(); }
  // Wall-clock seconds spent in fixed steps so far (profiling: where a frame's time goes).
  double stepSeconds() const { return stepSeconds_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  using Body = physics_detail::Body;
  double stepSeconds_ = 0;

  // A body at the object's world pose, disabled until its owner shows it.
  // `rigidbody` null: the static body of one collider.
  Body* CreateBody(SceneObject& object, Rigidbody2D* rigidbody);
  // Destroys the Box2D body with its shapes; attached colliders lose their shapes.
  void DestroyBody(Body* body);
  // Sets the body's mass from its Rigidbody2D after a change of shapes or type.
  static void ApplyMass(Body& body);
  // Moves the body to its object's world pose and records that pose as agreed.
  static void Teleport(Body& body);
  // Teleports the body if game code moved its object since they last agreed.
  static void FollowObject(Body& body);
  b2World& native() { return *world_; }

  void PushMoves();
  void PullPoses();
  void Dispatch();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<physics_detail::ContactBuffer> contacts_;
  // Dense list of live bodies, stepped in this order (creation order, with the last
  // body moved into a removed body's place).
  std::vector<std::unique_ptr<Body>> bodies_;
  int velocityIterations_ = 8;
  int positionIterations_ = 3;
};

}  // namespace zv
