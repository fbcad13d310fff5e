// Collider2D: finds the body its shape belongs on and keeps the shape in the world
// exactly while the collider is shown.
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace zv {
namespace physics_detail {
namespace {
// Below this a box side or segment is degenerate for Box2D (metres).
constexpr float kMinExtent = 1e-4f;
}  // namespace

void ShapeBuilder::Add(const b2Shape& shape) {
  // Works on a copy of the material, so material_ never holds a pointer to the caller's local
  // shape. Box2D clones the shape in CreateFixture, so that local may go away afterwards.
  b2FixtureDef def = material_;
  def.shape = &shape;
  out_.push_back(body_.CreateFixture(&def));
}

void ShapeBuilder::Circle(Vec2 center, float radius) {
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale (2, -3)
  // gives 1.5.
  const float r = radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
  if (!(r > 0)) return;
  b2CircleShape shape;
  shape.m_p = ToB2(Scaled(center));
  shape.m_radius = r;
  Add(shape);
}

void ShapeBuilder::Box(Vec2 center, Vec2 size) {
  // SetAsBox takes half sides. Size (1, 1) under scale (-2, 1) gives hx 1 and hy 0.5; fabs keeps a
  // mirrored object's box positive.
  const float hx = 0.5f * size.x * std::fabs(scale_.x);
  const float hy = 0.5f * size.y * std::fabs(scale_.y);
  if (!(hx > kMinExtent && hy > kMinExtent)) return;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, ToB2(Scaled(center)), 0.0f);
  Add(shape);
}

void ShapeBuilder::Edge(Vec2 a, Vec2 b) {
  const Vec2 sa = Scaled(a), sb = Scaled(b);
  // Compares squared lengths, which saves the root; the negated test also drops NaN.
  if (!((sb - sa).SqrMagnitude() > kMinExtent * kMinExtent)) return;
  b2EdgeShape shape;
  shape.SetTwoSided(ToB2(sa), ToB2(sb));
  Add(shape);
}

}  // namespace physics_detail

// The body pointers and fixtures keep their empty defaults, since they belong to the original; the
// copy gets its own in OnCreate.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_),
      offset_(other.offset_) {}

Collider2D::~Collider2D() {
  DropFixtures();
  // Detach clears ownBody_, so the pointer is saved first. Detaching before DestroyBody takes this
  // collider off the body's list. After OnDestroyed has run, all of this does nothing.
  physics_detail::Body* own = ownBody_;
  Detach();
  if (own) own->world->DestroyBody(own);
}

void Collider2D::OnCreate() { Attach(); }
void Collider2D::OnShow() { BuildFixtures(); }
void Collider2D::OnHide() { DropFixtures(); }

void Collider2D::OnDestroyed() {
  DropFixtures();
  physics_detail::Body* own = ownBody_;
  Detach();
  if (own) own->world->DestroyBody(own);
}

// Picks the body once: the Rigidbody2D's when the object has one, else a body of its own, which
// the collider must later destroy itself.
void Collider2D::Attach() {
  if (attached_) return;
  if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
    attached_ = rb->EnsureBody();
  } else {
    ownBody_ = Engine::Current().System<PhysicsWorld>().CreateBody(object(), nullptr);
    ownBody_->b2->SetEnabled(true);  // shapes come and go with the collider instead
    attached_ = ownBody_;
  }
  attached_->colliders.push_back(this);
}

void Collider2D::Detach() {
  if (!attached_) return;
  std::erase(attached_->colliders, this);
  attached_ = nullptr;
  ownBody_ = nullptr;
}

void Collider2D::BodyGone() {
  // The fixtures went with the body, so they are only forgotten here; destroying them again would
  // touch freed memory.
  fixtures_.clear();
  attached_ = nullptr;
  ownBody_ = nullptr;
}

void Collider2D::BuildFixtures() {
  // The second test keeps a repeated call from putting the same shape in twice.
  if (!attached_ || !fixtures_.empty()) return;
  b2FixtureDef material;
  material.friction = friction_;
  material.restitution = bounciness_;
  material.isSensor = isTrigger_;
  material.density = 1.0f;  // only the ratio between shapes matters (see Rigidbody2D::mass)
  // Lets code that is handed a fixture get back to its collider.
  material.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  physics_detail::ShapeBuilder builder(*attached_->b2, material, attached_->scale, fixtures_);
  BuildShapes(builder);
  PhysicsWorld::ApplyMass(*attached_);
}

void Collider2D::DropFixtures() {
  // Also guards attached_: fixtures exist only while there is a body, so the lines below may
  // dereference it.
  if (fixtures_.empty()) return;
  for (b2Fixture* f : fixtures_) attached_->b2->DestroyFixture(f);
  fixtures_.clear();
  PhysicsWorld::ApplyMass(*attached_);
}

void Collider2D::Rebuild() {
  // While hidden, the new settings just wait in the fields, and OnShow builds from them.
  if (!attached_ || !shown()) return;
  DropFixtures();
  BuildFixtures();
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Rebuild();  // fresh contacts, so that what it now touches is reported anew
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  // With no fixtures the loop does nothing, and BuildFixtures picks up the stored value later.
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_ ? attached_->rigidbody : nullptr; }

}  // namespace zv
