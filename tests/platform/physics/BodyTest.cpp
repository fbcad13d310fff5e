// Rigid bodies: kinematic holding and following, the held-ball release, impulses and
// gravity scale, removal with their objects, shapes following scale, determinism.
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "support/Frames.h"

namespace zv::testing {
namespace {

// The dropper's held ball: kinematic, shape off, a child of the dropper.
TEST_F(PhysicsTest, KinematicBodyHoldsStillFollowsItsObjectAndReleasesToDynamic) {
  SceneObject& dropper = engine.CreateObject("dropper");
  dropper.transform().SetPosition({0, 5, 0});
  SceneObject& ball = Ball("ball", {0, 4, 0}, 0.5f, 3, &dropper);
  Rb(ball).SetBodyType(BodyType::Kinematic);
  Shape(ball).SetEnabled(false);

  Frames(20);
  EXPECT_EQ(Rb(ball).position(), Vec2(0, 4));
  EXPECT_EQ(Rb(ball).velocity(), Vec2(0, 0));
  ball.transform().SetLocalPosition({1, -1, 0});
  Frames(1);
  EXPECT_EQ(Rb(ball).position(), Vec2(1, 4));
  dropper.transform().SetPosition({2, 5, 0});
  Frames(1);
  EXPECT_EQ(Rb(ball).position(), Vec2(3, 4));
  EXPECT_EQ(ball.transform().position(), Vec3(3, 4, 0));

  // Release: onto the board, dynamic, shape on. It falls from where it was held.
  ball.SetParent(nullptr);
  Rb(ball).SetBodyType(BodyType::Dynamic);
  Shape(ball).SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(Rb(ball).velocity().y, -9.81f * 3 * 0.02f);
  EXPECT_EQ(Rb(ball).position().x, 3.0f);
  EXPECT_LT(ball.transform().position().y, 4.0f);
  dropper.transform().SetPosition({-2, 5, 0});
  Frames(1);
  EXPECT_EQ(Rb(ball).position().x, 3.0f);  // no longer follows
}

TEST_F(PhysicsTest, KinematicBodyIsNotMovedByContacts) {
  SceneObject& shelf = engine.CreateObject("shelf");
  shelf.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
  shelf.AddComponent<BoxCollider2D>(Vec2{4, 0.5f});
  SceneObject& ball = Ball("ball", {0, 2, 0}, 0.5f, 3);
  Frames(100);
  EXPECT_EQ(shelf.transform().position(), Vec3(0, 0, 0));
  EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.01f);
  EXPECT_EQ(Of(ball).contacts.size(), 1u);
}

// Velocity after an impulse, and after one step under a gravity scale.
TEST_F(PhysicsTest, ImpulseAndGravityScaleSetTheVelocity) {
  struct Case {
    float gravityScale, mass, radius;
    Vec2 impulse;
  };
  const float a = 30 * kDegToRad;  // the first-contact kick, rotated by 30 degrees
  const Case cases[] = {
      {3, 1, 0.5f, {0, 0}},
      {-0.5f, 1, 0.5f, {0, 0}},
      {0, 2, 0.5f, {3, 4}},
      {0, 1, 0.3f, {-5 * std::sin(a), 5 * std::cos(a)}},
      {0, 1, 0.6f, {-5 * std::sin(a), 5 * std::cos(a)}},  // mass, not size, decides
      {1, 0.5f, 0.5f, {1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gravityScale);
    SceneObject& ball = Ball("ball", {0, 0, 0}, k.radius, k.gravityScale);
    Rigidbody2D& rb = Rb(ball);
    rb.SetMass(k.mass);
    rb.AddImpulse(k.impulse);
    const Vec2 v0 = k.impulse * (1 / k.mass);
    EXPECT_NEAR(rb.velocity().x, v0.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, v0.y, 1e-5f);
    Frames(1);
    EXPECT_NEAR(rb.velocity().x, v0.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, v0.y - 9.81f * k.gravityScale * 0.02f, 1e-5f);
    engine.Destroy(&ball);
    Frames(1);
  }
}

TEST_F(PhysicsTest, ImpulsesDoNotMoveKinematicBodies) {
  SceneObject& ball = Ball("ball", {0, 0, 0}, 0.5f, 0);
  Rb(ball).SetBodyType(BodyType::Kinematic);
  Rb(ball).AddImpulse({5, 5});
  Frames(5);
  EXPECT_EQ(Rb(ball).velocity(), Vec2(0, 0));
  EXPECT_EQ(ball.transform().position(), Vec3(0, 0, 0));
}

// A body that has gone to sleep on the floor still answers a change of gravity scale.
TEST_F(PhysicsTest, GravityScaleChangeWakesARestingBody) {
  Wall("floor", {{-5, 0}, {5, 0}});
  SceneObject& ball = Ball("ball", {0, 0.6f, 0}, 0.5f, 3);
  Frames(150);
  ASSERT_FALSE(Rb(ball).awake());
  const float rest = ball.transform().position().y;
  Rb(ball).SetGravityScale(-0.5f);
  Frames(25);
  EXPECT_GT(ball.transform().position().y, rest + 0.5f);
}

TEST_F(PhysicsTest, DestroyedObjectsBodyIsRemovedAtTheEndOfTheFrame) {
  struct Demolisher : Component {
    ObjectRef target;
    std::size_t bodiesAfterRequest = 0;
    void OnFrame() override {
      if (!target) return;
      Engine::Current().Destroy(target);
      bodiesAfterRequest = Engine::Current().System<PhysicsWorld>().bodyCount();
      target.Reset();
    }
  };
  Wall("floor", {{-5, -5}, {5, -5}});
  SceneObject& shelf = engine.CreateObject("shelf");
  shelf.AddComponent<BoxCollider2D>(Vec2{4, 0.5f});
  SceneObject& ball = Ball("ball", {0, 2, 0});
  Frames(60);
  EXPECT_NEAR(ball.transform().position().y, 0.75f, 0.01f);
  ASSERT_EQ(physics.bodyCount(), 3u);

  Demolisher& d = engine.CreateObject("demolisher").AddComponent<Demolisher>();
  d.target = shelf.ref();
  Frames(1);
  EXPECT_EQ(d.bodiesAfterRequest, 3u);  // still there within the frame
  EXPECT_EQ(physics.bodyCount(), 2u);
  Frames(60);
  EXPECT_NEAR(ball.transform().position().y, -4.5f, 0.01f);  // fell to the floor
}

// Removing only the Rigidbody2D leaves the collider as a static shape; adding one
// later takes the shape back onto the new body.
TEST_F(PhysicsTest, ColliderMovesBetweenItsOwnStaticBodyAndARigidbody) {
  SceneObject& block = engine.CreateObject("block");
  BoxCollider2D& box = block.AddComponent<BoxCollider2D>(Vec2{2, 0.5f});
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  Rigidbody2D& rb = block.AddComponent<Rigidbody2D>();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_EQ(physics.bodyCount(), 1u);
  Frames(10);
  EXPECT_LT(block.transform().position().y, 0.0f);  // falls as a dynamic body

  engine.DestroyComponent(&rb);
  Frames(1);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_TRUE(box.hasShape());
  const Vec3 stopped = block.transform().position();
  SceneObject& ball = Ball("ball", stopped + Vec3(0, 2, 0));
  Frames(60);
  EXPECT_EQ(block.transform().position(), stopped);
  EXPECT_NEAR(ball.transform().position().y, stopped.y + 0.75f, 0.01f);
}

TEST_F(PhysicsTest, ShapesFollowTheObjectsScale) {
  Wall("floor", {{-5, 0}, {5, 0}});
  SceneObject& ball = engine.CreateObject("ball");
  ball.transform().SetPosition({0, 3, 0});
  ball.transform().SetLocalScale({2, 2, 1});
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>(0.5f);
  Frames(100);
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.01f);
  ball.transform().SetLocalScale({1, 1, 1});
  Frames(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.01f);
}

// Same inputs, same build: bit-identical poses after thousands of steps of a pile.
std::vector<float> RunPile(int balls, int frames) {
  EngineConfig config;
  config.seed = 7;
  Engine engine(config);
  auto wall = [&](std::vector<Vec2> points) {
    engine.CreateObject("wall").AddComponent<EdgeCollider2D>(std::move(points));
  };
  wall({{-4.5f, -8}, {4.5f, -8}});
  wall({{-4.5f, -8}, {-4.5f, 30}});
  wall({{4.5f, -8}, {4.5f, 30}});
  std::vector<ObjectRef> made;
  for (int i = 0; i < balls; ++i) {
    SceneObject& o = engine.CreateObject("ball");
    o.transform().SetPosition(
        {-3.6f + 1.2f * static_cast<float>(i % 7), -7.0f + 1.2f * static_cast<float>(i / 7), 0});
    o.AddComponent<Rigidbody2D>().SetGravityScale(3);
    o.AddComponent<CircleCollider2D>(engine.random().Range(0.3f, 0.6f));
    made.push_back(o.ref());
  }
  for (int f = 0; f < frames; ++f) {
    if (f == frames / 2) made[0]->GetComponent<Rigidbody2D>()->AddImpulse({2, 8});
    zv::testing::Frames(engine, 1, 0.02);
  }
  std::vector<float> poses;
  for (const ObjectRef& r : made) {
    poses.push_back(r->transform().position().x);
    poses.push_back(r->transform().position().y);
    poses.push_back(r->transform().rotation());
  }
  return poses;
}

TEST(PhysicsDeterminism, TwoRunsGiveBitIdenticalPoses) {
  Log::SetEcho(false);
  const std::vector<float> first = RunPile(150, 3000);
  const std::vector<float> second = RunPile(150, 3000);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  for (std::size_t i = 1; i < first.size(); i += 3) EXPECT_GT(first[i], -8.0f);  // all still in the box
}

}  // namespace
}  // namespace zv::testing
