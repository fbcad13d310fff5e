// Steps the Box2D world on the engine's fixed step and keeps bodies and objects in
// agreement; contact reports are buffered during the step and dispatched after it.
#include "platform/physics/PhysicsWorld.h"

#include <chrono>
#include <utility>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody2D.h"

namespace zv {
namespace physics_detail {

// One begin-touch found during a step, as handles: the handlers that run after the
// step may destroy or disable either side before its turn.
struct Report {
  Ref<Collider2D> a, b;
  bool sensorA = false, sensorB = false;
  int pointCount = 0;
  Vec2 points[2];
  Vec2 normal;  // from a towards b
};

// Box2D calls this inside Step, where the world is locked: it only records.
class ContactBuffer final : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Report r;
    r.a = Ref<Collider2D>(reinterpret_cast<Collider2D*>(fa->GetUserData().pointer));
    r.b = Ref<Collider2D>(reinterpret_cast<Collider2D*>(fb->GetUserData().pointer));
    r.sensorA = fa->IsSensor();
    r.sensorB = fb->IsSensor();
    if (!r.sensorA && !r.sensorB) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      r.pointCount = contact->GetManifold()->pointCount;
      for (int i = 0; i < r.pointCount; ++i) r.points[i] = FromB2(manifold.points[i]);
      r.normal = FromB2(manifold.normal);
    }
    pending.push_back(r);
  }

  // Swapped each step so that both keep their capacity (no allocation once warm).
  std::vector<Report> pending, dispatching;
};

namespace {

// Records `world` pose and the object's current local pose as agreed with the body.
void Agree(Body& body, Vec2 world, float worldRotation) {
  const SceneObject& o = *body.object;
  const SceneObject* parent = o.parent();
  body.local = o.transform().localPosition();
  body.localRotation = o.transform().localRotation();
  body.parent = parent ? parent->id() : ObjectId{};
  body.worldPosition = world;
  body.worldRotation = worldRotation;
}

// Calls `send` on every component of the object, in slot order, while the object
// stays live and shown (a handler may destroy or hide it, or add components).
template <class Send>
void Notify(const ObjectRef& target, Send&& send) {
  const SceneObject* o = target.get();
  if (!o) return;
  const std::size_t n = o->components().size();
  for (std::size_t k = 0; k < n; ++k) {
    o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    if (Component* c = o->ComponentAt(static_cast<std::uint32_t>(k))) send(*c);
  }
}

void SendContact(const Ref<Collider2D>& self, const Ref<Collider2D>& other, const Report& r, Vec2 normal) {
  const Collider2D* mine = self.get();
  const Collider2D* theirs = other.get();
  if (!mine || !theirs || !mine->shown()) return;
  Contact contact;
  contact.other = theirs->objectRef();
  contact.collider = self;
  contact.otherCollider = other;
  contact.pointCount = r.pointCount;
  for (int i = 0; i < r.pointCount; ++i) contact.points[i] = r.points[i];
  contact.normal = normal;
  Notify(self.object(), [&](Component& c) { c.OnContact(contact); });
}

void SendTrigger(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
  const Collider2D* mine = self.get();
  const Collider2D* theirs = other.get();
  if (!mine || !theirs || !mine->shown()) return;
  TriggerHit hit;
  hit.other = theirs->objectRef();
  hit.collider = self;
  hit.otherCollider = other;
  Notify(self.object(), [&](Component& c) { c.OnTriggerEnter(hit); });
}

}  // namespace
}  // namespace physics_detail

using physics_detail::Body;
using physics_detail::FromB2;
using physics_detail::kRadToDeg;

PhysicsWorld::PhysicsWorld(Engine& /*engine*/)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts_(std::make_unique<physics_detail::ContactBuffer>()) {
  world_->SetContactListener(contacts_.get());
  contacts_->pending.reserve(256);
  contacts_->dispatching.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
  // The engine destroys every object before its systems, so this is only a guard
  // against owners outliving the world.
  for (auto& body : bodies_) {
    for (Collider2D* c : body->colliders) c->BodyGone();
    if (body->rigidbody) body->rigidbody->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(physics_detail::ToB2(gravity)); }

void PhysicsWorld::SetIterations(int velocity, int position) {
  velocityIterations_ = velocity < 1 ? 1 : velocity;
  positionIterations_ = position < 1 ? 1 : position;
}

PhysicsWorld::Body* PhysicsWorld::CreateBody(SceneObject& object, Rigidbody2D* rigidbody) {
  const Transform& t = object.transform();
  const Vec3 p = t.position();
  const float rotation = t.rotation();
  b2BodyDef def;
  def.position.Set(p.x, p.y);
  def.angle = rotation * kDegToRad;
  def.enabled = false;
  if (rigidbody) {
    def.type = physics_detail::ToB2(rigidbody->type_);
    def.gravityScale = rigidbody->gravityScale_;
    def.linearDamping = rigidbody->linearDamping_;
    def.angularDamping = rigidbody->angularDamping_;
    def.fixedRotation = rigidbody->fixedRotation_;
    def.linearVelocity = physics_detail::ToB2(rigidbody->velocity_);
    def.angularVelocity = rigidbody->angularVelocity_ * kDegToRad;
  }
  auto body = std::make_unique<Body>();
  body->world = this;
  body->b2 = world_->CreateBody(&def);
  body->object = &object;
  body->rigidbody = rigidbody;
  body->index = bodies_.size();
  const Vec3 scale = t.lossyScale();
  body->scale = {scale.x, scale.y};
  physics_detail::Agree(*body, {p.x, p.y}, rotation);
  ApplyMass(*body);
  bodies_.push_back(std::move(body));
  return bodies_.back().get();
}

void PhysicsWorld::DestroyBody(Body* body) {
  for (Collider2D* c : body->colliders) c->BodyGone();
  if (body->rigidbody) body->rigidbody->body_ = nullptr;
  world_->DestroyBody(body->b2);
  const std::size_t index = body->index;
  if (index + 1 != bodies_.size()) {
    bodies_[index] = std::move(bodies_.back());
    bodies_[index]->index = index;
  }
  bodies_.pop_back();
}

void PhysicsWorld::ApplyMass(Body& body) {
  const Rigidbody2D* rb = body.rigidbody;
  b2Body& b = *body.b2;
  if (!rb || b.GetType() != b2_dynamicBody) return;
  b.ResetMassData();
  if (rb->mass_ <= 0) return;  // the shapes' own mass
  b2MassData data;
  b.GetMassData(&data);
  if (data.mass > 0) {
    // Scaling mass and inertia together keeps the shapes' distribution of mass.
    const float factor = rb->mass_ / data.mass;
    data.mass = rb->mass_;
    data.I *= factor;
  } else {
    data.mass = rb->mass_;
    data.center.SetZero();
    data.I = 0;
  }
  b.SetMassData(&data);
}

void PhysicsWorld::Teleport(Body& body) {
  const Transform& t = body.object->transform();
  const Vec3 p = t.position();
  const float rotation = t.rotation();
  body.b2->SetTransform(b2Vec2(p.x, p.y), rotation * kDegToRad);
  if (body.b2->GetType() != b2_staticBody) body.b2->SetAwake(true);
  physics_detail::Agree(body, {p.x, p.y}, rotation);
}

void PhysicsWorld::FixedStep(float dt) {
  const auto start = std::chrono::steady_clock::now();
  PushMoves();
  world_->Step(dt, velocityIterations_, positionIterations_);
  PullPoses();
  stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Dispatch();
}

void PhysicsWorld::PushMoves() {
  for (const auto& owned : bodies_) {
    Body& body = *owned;
    if (!body.b2->IsEnabled()) continue;
    const SceneObject& o = *body.object;
    const Transform& t = o.transform();
    const Vec3 scale = t.lossyScale();
    if (scale.x != body.scale.x || scale.y != body.scale.y) {
      body.scale = {scale.x, scale.y};
      for (Collider2D* c : body.colliders) c->Rebuild();
    }
    FollowObject(body);
  }
}

void PhysicsWorld::FollowObject(Body& body) {
  const SceneObject& o = *body.object;
  const Transform& t = o.transform();
  const SceneObject* parent = o.parent();
  const ObjectId parentId = parent ? parent->id() : ObjectId{};
  bool moved =
      parentId != body.parent || t.localPosition() != body.local || t.localRotation() != body.localRotation;
  // A dynamic body lives in world space: only moves of its own object count. The
  // others also follow their parents (a held ball under the dropper).
  if (!moved && parent && body.b2->GetType() != b2_dynamicBody) {
    const Vec3 p = t.position();
    moved = p.x != body.worldPosition.x || p.y != body.worldPosition.y || t.rotation() != body.worldRotation;
  }
  if (moved) Teleport(body);
}

void PhysicsWorld::PullPoses() {
  for (const auto& owned : bodies_) {
    Body& body = *owned;
    const b2Body& b = *body.b2;
    if (b.GetType() == b2_staticBody || !b.IsEnabled()) continue;
    if (b.GetType() == b2_kinematicBody && b.GetLinearVelocity() == b2Vec2_zero &&
        b.GetAngularVelocity() == 0)
      continue;
    const b2Vec2 p = b.GetPosition();
    const float degrees = b.GetAngle() * kRadToDeg;
    // A body still moves in the step in which it falls asleep; after that it is still.
    if (!b.IsAwake() && p.x == body.worldPosition.x && p.y == body.worldPosition.y &&
        degrees == body.worldRotation)
      continue;
    Transform& t = body.object->transform();
    Vec3 local = t.localPosition();  // z stays
    float localRotation = degrees;
    const SceneObject* parent = body.object->parent();
    if (parent) {
      const Transform& pt = parent->transform();
      const Vec3 inParent = pt.InverseTransformPoint(Vec3(p.x, p.y, 0));
      local.x = inParent.x;
      local.y = inParent.y;
      localRotation = degrees - pt.rotation();
    } else {
      local.x = p.x;
      local.y = p.y;
    }
    t.SetLocalPosition(local);
    t.SetLocalRotation(localRotation);
    body.local = local;
    body.localRotation = localRotation;
    body.parent = parent ? parent->id() : ObjectId{};
    body.worldPosition = {p.x, p.y};
    body.worldRotation = degrees;
  }
}

void PhysicsWorld::Dispatch() {
  auto& buffer = *contacts_;
  std::swap(buffer.pending, buffer.dispatching);
  for (std::size_t i = 0; i < buffer.dispatching.size(); ++i) {
    const physics_detail::Report r = buffer.dispatching[i];
    if (r.sensorA || r.sensorB) {
      // The solid side hears first; between two sensors, Box2D's order.
      const bool aFirst = !r.sensorA || r.sensorB;
      const Ref<Collider2D>& first = aFirst ? r.a : r.b;
      const Ref<Collider2D>& second = aFirst ? r.b : r.a;
      physics_detail::SendTrigger(first, second);
      physics_detail::SendTrigger(second, first);
    } else {
      physics_detail::SendContact(r.a, r.b, r, r.normal * -1.0f);
      physics_detail::SendContact(r.b, r.a, r, r.normal);
    }
  }
  buffer.dispatching.clear();
}

}  // namespace zv
