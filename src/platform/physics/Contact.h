// Physics reports handed to Component::OnContact and Component::OnTriggerEnter.
// Built by PhysicsWorld after each fixed step; valid for the duration of the call.
#pragma once
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace zv {

class Collider2D;

// Two solid shapes started touching. The receiving component sits on the object of
// `collider`; its partner is `other` (same report, sides swapped, in the same step).
struct Contact {
  ObjectRef other;                // the other body's object
  Ref<Collider2D> collider;       // this object's shape that touched
  Ref<Collider2D> otherCollider;  // the shape it touched
  // Where the shapes meet, world metres (midway between the two surfaces).
  // A report always carries at least one point.
  Vec2 points[2];
  int pointCount = 0;
  // Unit vector, world space, pointing from the other shape towards this one
  // (the direction this body is pushed).
  Vec2 normal;
};

// A shape entered a trigger volume (a sensor), or a trigger volume was entered.
// Both sides are told: first the object whose shape is solid, then the sensor's object.
struct TriggerHit {
  ObjectRef other;                // the other object
  Ref<Collider2D> collider;       // this object's shape
  Ref<Collider2D> otherCollider;  // the other object's shape
};

}  // namespace zv
