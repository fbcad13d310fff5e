// Shared scaffolding for the physics tests: an engine, ball and wall builders, and a
// component that records the reports its object receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/Frames.h"

namespace zv::testing {

// Records every report with the fixed step it arrived in; `order` (when set) gets
// "<object name>:contact" / "<object name>:trigger" lines across all recorders.
struct Reports : Component {
  std::vector<Contact> contacts;
  std::vector<TriggerHit> triggers;
  std::vector<std::int64_t> steps;
  std::vector<std::string>* order = nullptr;
  void OnContact(const Contact& c) override {
    contacts.push_back(c);
    steps.push_back(Engine::Current().fixedStepCount());
    if (order) order->push_back(name() + ":contact");
  }
  void OnTriggerEnter(const TriggerHit& h) override {
    triggers.push_back(h);
    steps.push_back(Engine::Current().fixedStepCount());
    if (order) order->push_back(name() + ":trigger");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  SceneObject& Ball(const std::string& name, Vec3 position, float radius = 0.5f, float gravityScale = 1,
                    SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject(name, parent);
    o.transform().SetPosition(position);
    o.AddComponent<Rigidbody2D>().SetGravityScale(gravityScale);
    o.AddComponent<CircleCollider2D>(radius);
    o.AddComponent<Reports>();
    return o;
  }
  SceneObject& Wall(const std::string& name, std::vector<Vec2> points, Vec3 position = {}) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<EdgeCollider2D>(std::move(points));
    o.AddComponent<Reports>();
    return o;
  }
  // An open-topped box of edges: floor at y = -8, walls at x = -4.5 and 4.5.
  void Container(float height = 16) {
    Wall("floor", {{-4.5f, -8}, {4.5f, -8}});
    Wall("left", {{-4.5f, -8}, {-4.5f, -8 + height}});
    Wall("right", {{4.5f, -8}, {4.5f, -8 + height}});
  }
  void Frames(int n) { zv::testing::Frames(engine, n, 0.02); }
  static Reports& Of(const SceneObject& o) { return *o.GetComponent<Reports>(); }
  static Rigidbody2D& Rb(const SceneObject& o) { return *o.GetComponent<Rigidbody2D>(); }
  static Collider2D& Shape(const SceneObject& o) { return *o.GetComponent<Collider2D>(); }

  Engine engine;
  PhysicsWorld& physics = engine.System<PhysicsWorld>();
};

}  // namespace zv::testing
