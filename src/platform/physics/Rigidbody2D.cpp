// Rigidbody2D: settings stored until the body exists, then applied to it directly.
#include "platform/physics/Rigidbody2D.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace zv {

using physics_detail::FromB2;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

// Holds the body settings and passes them to a Box2D body owned by PhysicsWorld. Setters store a
// value and, once EnsureBody has run, apply it to the body too; velocities are kept here only
// until then, after which the body holds them. Colliders move from their own static bodies to this
// shared one when it is created, and are attached afresh if this component alone is destroyed. A
// copy starts with a null `body_`, so it never shares the original's.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      type_(other.type_),
      gravityScale_(other.gravityScale_),
      mass_(other.mass_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      fixedRotation_(other.fixedRotation_),
      simulated_(other.simulated_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

// After OnDestroyed `body_` is already null, because DestroyBody clears it, so the body is not
// destroyed twice.
Rigidbody2D::~Rigidbody2D() {
  if (body_) body_->world->DestroyBody(body_);
}

physics_detail::Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  PhysicsWorld& world = Engine::Current().System<PhysicsWorld>();
  body_ = world.CreateBody(object(), this);
  // CreateBody has already put these into the body definition. Zeroing them makes later copies of
  // this component start at rest.
  velocity_ = {};
  angularVelocity_ = 0;
  // Colliders created before this component made static bodies of their own; their
  // shapes belong on this body now.
  for (const auto& component : object().components()) {
    auto* collider = dynamic_cast<Collider2D*>(component.get());
    if (!collider || !collider->ownBody_) continue;
    collider->DropFixtures();
    // Saved before Detach, because the static body still has to be destroyed afterwards.
    physics_detail::Body* own = collider->ownBody_;
    collider->Detach();
    world.DestroyBody(own);
    collider->Attach();
    if (collider->shown()) collider->BuildFixtures();
  }
  return body_;
}

void Rigidbody2D::OnCreate() { EnsureBody(); }
void Rigidbody2D::OnShow() { RefreshEnabled(); }
void Rigidbody2D::OnHide() { RefreshEnabled(); }

void Rigidbody2D::OnDestroyed() {
  if (!body_) return;
  // Copied because DestroyBody frees the Body that holds this list.
  const std::vector<Collider2D*> orphans = body_->colliders;
  body_->world->DestroyBody(body_);
  // Only this component goes: its object's colliders carry on as static shapes.
  if (object().destroyPending()) return;
  for (Collider2D* c : orphans) {
    c->Attach();
    if (c->shown()) c->BuildFixtures();
  }
}

void Rigidbody2D::RefreshEnabled() {
  if (!body_) return;
  const bool on = shown() && simulated_;
  if (on == body_->b2->IsEnabled()) return;
  // The object may have moved while the body was out of the world.
  if (on) PhysicsWorld::FollowObject(*body_);
  // PushMoves skips disabled bodies, so the pose must be caught up before this call: Box2D enters
  // the shapes into collision detection at the pose the body has now.
  body_->b2->SetEnabled(on);
}

void Rigidbody2D::SetBodyType(BodyType type) {
  type_ = type;
  if (!body_) return;
  body_->b2->SetType(ToB2(type));
  // Box2D recomputes mass from the shapes on a type change, so the stored mass has to be applied
  // again.
  PhysicsWorld::ApplyMass(*body_);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->b2->SetGravityScale(scale);
  // A sleeping body is not integrated, so without this it would ignore the new scale until
  // something else woke it.
  body_->b2->SetAwake(true);
}

void Rigidbody2D::SetMass(float kilograms) {
  mass_ = kilograms;
  // With shapes weighing 4 kg and a mass of 1, ApplyMass scales the inertia by 0.25 as well.
  if (body_) PhysicsWorld::ApplyMass(*body_);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_) body_->b2->SetLinearDamping(damping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  angularDamping_ = damping;
  if (body_) body_->b2->SetAngularDamping(damping);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_) return;
  body_->b2->SetFixedRotation(fixed);  // resets the mass data
  PhysicsWorld::ApplyMass(*body_);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  RefreshEnabled();
}

Vec2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->b2->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (body_) {
    body_->b2->SetLinearVelocity(ToB2(velocity));
  } else {
    velocity_ = velocity;
  }
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->b2->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (body_) {
    body_->b2->SetAngularVelocity(degreesPerSecond * kDegToRad);
  } else {
    angularVelocity_ = degreesPerSecond;
  }
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  // Without a body the impulse becomes stored velocity: 6 newton-seconds at 2 kg adds 3 m/s.
  if (type_ != BodyType::Dynamic) return;
  if (body_) {
    body_->b2->ApplyLinearImpulseToCenter(ToB2(impulse), true);
  } else {
    // Before the shapes exist their mass is unknown; an automatic mass counts as 1 kg.
    velocity_ = velocity_ + impulse * (1.0f / (mass_ > 0 ? mass_ : 1.0f));
  }
}

Vec2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->b2->GetPosition());
  return transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->b2->GetAngle() * kRadToDeg : transform().rotation();
}

bool Rigidbody2D::awake() const { return body_ && body_->b2->IsAwake(); }

}  // namespace zv
