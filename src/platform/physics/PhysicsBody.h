// Inside the physics seam only (never included by game code): the record that ties a
// Box2D body to its scene object, and the builder colliders describe their shapes to.
#pragma once
#include <box2d/box2d.h>

#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/physics/Rigidbody2D.h"

namespace zv {
class SceneObject;
class PhysicsWorld;
class Collider2D;
}  // namespace zv

namespace zv::physics_detail {

inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
inline b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: break;
  }
  return b2_staticBody;
}

// One Box2D body. Owned by PhysicsWorld; the owning component (a Rigidbody2D, or the
// collider whose static body it is) holds a pointer until it destroys the body.
struct Body {
  PhysicsWorld* world = nullptr;
  b2Body* b2 = nullptr;
  SceneObject* object = nullptr;       // outlives the body: owners destroy it first
  Rigidbody2D* rigidbody = nullptr;    // null: the own static body of one collider
  std::vector<Collider2D*> colliders;  // attached, in the order they attached
  std::size_t index = 0;               // place in PhysicsWorld's dense list

  // The pose the object and the body last agreed on; a difference at the next step
  // means game code moved the object. Local values catch moves of the object itself
  // (enough for dynamic bodies, which live in world space); the world pose also
  // catches moves of a parent (checked for kinematic and static bodies).
  Vec3 local{};
  float localRotation = 0;
  ObjectId parent{};
  Vec2 worldPosition{};
  float worldRotation = 0;
  // The object's scale the shapes were built with; a change rebuilds them.
  Vec2 scale{1, 1};
};

// Receives a collider's shapes in its object's local space (metres, before scale)
// and creates one Box2D fixture per shape on the body.
class ShapeBuilder {
 public:
  ShapeBuilder(b2Body& body, const b2FixtureDef& material, Vec2 scale, std::vector<b2Fixture*>& out)
      : body_(body), material_(material), scale_(scale), out_(out) {}
  void Circle(Vec2 center, float radius);
  void Box(Vec2 center, Vec2 size);
  // A two-sided segment; degenerate segments are skipped.
  void Edge(Vec2 a, Vec2 b);

 private:
  Vec2 Scaled(Vec2 p) const { return {p.x * scale_.x, p.y * scale_.y}; }
  void Add(const b2Shape& shape);

  b2Body& body_;
  const b2FixtureDef& material_;
  Vec2 scale_;
  std::vector<b2Fixture*>& out_;
};

}  // namespace zv::physics_detail
