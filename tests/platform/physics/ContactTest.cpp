// Contact and trigger reports: what they carry, who hears them and in which order,
// shapes switched off and on, and handlers that change the world while reports are
// being dispatched.
#include <functional>

#include "PhysicsFixture.h"

namespace zv::testing {
namespace {

TEST_F(PhysicsTest, FallingCircleReportsAContactPointOnTheEdge) {
  // Points are local to the wall's object, and replacing them rebuilds the wall:
  // the floor ends up at world y = -1 + -2 = -3.
  SceneObject& floor = Wall("floor", {{-5, 0}, {5, 0}}, {0, -1, 0});
  floor.GetComponent<EdgeCollider2D>()->SetPoints({{-5, -2}, {0, -2}, {5, -2}});
  SceneObject& ball = Ball("ball", {0.25f, 0, 0});

  for (int i = 0; i < 100 && Of(ball).contacts.empty(); ++i) Frames(1);
  ASSERT_EQ(Of(ball).contacts.size(), 1u);
  const Contact& c = Of(ball).contacts[0];
  EXPECT_EQ(c.other, floor.ref());
  EXPECT_EQ(c.collider.get(), &Shape(ball));
  EXPECT_EQ(c.otherCollider.get(), &Shape(floor));
  ASSERT_GE(c.pointCount, 1);
  EXPECT_NEAR(c.points[0].x, 0.25f, 1e-3f);
  EXPECT_NEAR(c.points[0].y, -3.0f, 0.01f);
  EXPECT_NEAR(c.normal.x, 0.0f, 1e-4f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-4f);  // the ball is pushed up

  // The wall hears the same contact, with the normal turned round, in the same step.
  ASSERT_EQ(Of(floor).contacts.size(), 1u);
  EXPECT_EQ(Of(floor).contacts[0].other, ball.ref());
  EXPECT_NEAR(Of(floor).contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_EQ(Of(floor).contacts[0].points[0], c.points[0]);
  EXPECT_EQ(Of(floor).steps[0], Of(ball).steps[0]);

  // Resting on it reports nothing more, and the body's pose is the object's.
  Frames(60);
  EXPECT_EQ(Of(ball).contacts.size(), 1u);
  EXPECT_NEAR(ball.transform().position().y, -2.5f, 0.01f);
  EXPECT_EQ(Rb(ball).position(), ball.transform().position().xy());
}

// The merge rule of the tier balls: the first handler marks its partner, the
// partner's handler (same step, right after) sees the mark and refuses.
struct Merger : Component {
  bool isSpawn = false;
  int merges = 0;
  std::vector<std::string>* order = nullptr;
  void OnContact(const Contact& c) override {
    order->push_back(name() + "@" + std::to_string(Engine::Current().fixedStepCount()));
    auto* partner = c.other->GetComponent<Merger>();
    if (!partner || isSpawn) return;
    partner->isSpawn = true;
    ++merges;
    Engine::Current().Destroy(c.other);
    Engine::Current().Destroy(&object());
  }
};

TEST_F(PhysicsTest, TouchingCirclesHearOneContactInTurnInTheSameStep) {
  std::vector<std::string> order;
  SceneObject& a = Ball("a", {0, 0, 0}, 0.5f, 0);
  SceneObject& b = Ball("b", {0.99f, 0, 0}, 0.5f, 0);
  Merger& ma = a.AddComponent<Merger>();
  Merger& mb = b.AddComponent<Merger>();
  ma.order = mb.order = &order;
  ObjectRef ra = a.ref(), rb = b.ref();

  Frames(1);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_NE(order[0].substr(0, 1), order[1].substr(0, 1));  // one each
  EXPECT_EQ(order[0].substr(1), order[1].substr(1));        // same step
  // Both were still there for both handlers; they are gone after the frame.
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsTest, BothSidesOfAContactGetTheSamePointsAndOppositeNormals) {
  SceneObject& a = Ball("a", {0, 0, 0}, 0.5f, 0);
  SceneObject& b = Ball("b", {0.99f, 0, 0}, 0.5f, 0);
  Frames(1);
  ASSERT_EQ(Of(a).contacts.size(), 1u);
  ASSERT_EQ(Of(b).contacts.size(), 1u);
  const Contact& ca = Of(a).contacts[0];
  const Contact& cb = Of(b).contacts[0];
  EXPECT_EQ(ca.other, b.ref());
  EXPECT_EQ(cb.other, a.ref());
  ASSERT_EQ(ca.pointCount, 1);
  EXPECT_EQ(ca.points[0], cb.points[0]);
  EXPECT_NEAR(ca.points[0].x, 0.495f, 1e-3f);
  EXPECT_NEAR(ca.normal.x, -1.0f, 1e-4f);  // a, on the left, is pushed left
  EXPECT_NEAR(cb.normal.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, SensorReportsTriggerEntryToBothSidesAndStopsNothing) {
  std::vector<std::string> order;
  SceneObject& lose = engine.CreateObject("lose");
  lose.SetTag("Lose");
  lose.transform().SetPosition({0, -2, 0});
  BoxCollider2D& box = lose.AddComponent<BoxCollider2D>(Vec2{4, 1});
  box.SetTrigger(true);
  lose.AddComponent<Reports>().order = &order;
  SceneObject& ball = Ball("ball", {0, 0, 0});
  Of(ball).order = &order;

  Frames(60);
  ASSERT_EQ(Of(ball).triggers.size(), 1u);
  EXPECT_EQ(Of(ball).triggers[0].other->tag(), "Lose");
  EXPECT_EQ(Of(ball).triggers[0].otherCollider.get(), &box);
  ASSERT_EQ(Of(lose).triggers.size(), 1u);
  EXPECT_EQ(Of(lose).triggers[0].other, ball.ref());
  EXPECT_EQ(order, (std::vector<std::string>{"ball:trigger", "lose:trigger"}));
  EXPECT_TRUE(Of(ball).contacts.empty());
  EXPECT_LT(ball.transform().position().y, -4.0f);  // fell straight through
}

// A ball overlapping both a solid ball and a sensor, with its shape off by either
// way of switching it off: nothing touches it until it is back.
TEST_F(PhysicsTest, DisabledShapeTouchesNothingUntilEnabledAgain) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&, bool)> setOn;
  };
  const Case cases[] = {
      {"collider", [](SceneObject& o, bool on) { o.GetComponent<Collider2D>()->SetEnabled(on); }},
      {"object", [](SceneObject& o, bool on) { o.SetActive(on); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine.Clear();
    SceneObject& sensor = engine.CreateObject("sensor");
    sensor.AddComponent<BoxCollider2D>(Vec2{3, 3}).SetTrigger(true);
    SceneObject& held = Ball("held", {0, 0, 0}, 0.5f, 0);
    k.setOn(held, false);
    SceneObject& other = Ball("other", {0.8f, 0, 0}, 0.5f, 0);

    Frames(10);
    EXPECT_FALSE(Shape(held).hasShape());
    EXPECT_TRUE(Of(held).contacts.empty());
    EXPECT_TRUE(Of(held).triggers.empty());
    EXPECT_TRUE(Of(other).contacts.empty());
    EXPECT_EQ(other.transform().position(), Vec3(0.8f, 0, 0));  // not pushed
    EXPECT_EQ(Of(other).triggers.size(), 1u);                   // the sensor works

    k.setOn(held, true);
    Frames(1);
    EXPECT_TRUE(Shape(held).hasShape());
    EXPECT_EQ(Of(held).contacts.size(), 1u);
    EXPECT_EQ(Of(held).triggers.size(), 1u);
    EXPECT_EQ(Of(other).contacts.size(), 1u);
  }
}

// Handlers that merge balls the way the game does (destroy both, create the product
// at the contact point under a board object), re-parent and switch shapes, while
// dozens of balls pile up. Run under the sanitizers, this is the safety net.
struct Chaos : Component {
  ObjectRef board;
  const SceneObject* product = nullptr;  // the template
  bool isSpawn = false;
  int* merges = nullptr;
  void OnContact(const Contact& c) override {
    Engine& e = Engine::Current();
    auto* partner = c.other->GetComponent<Chaos>();
    if (!partner) {
      // A wall: hop the ball onto the board, and flick its shape off and on again.
      object().SetParent(board.get());
      c.collider->SetEnabled(false);
      c.collider->SetEnabled(true);
      return;
    }
    if (isSpawn || partner->isSpawn) return;
    partner->isSpawn = isSpawn = true;
    ++*merges;
    e.Destroy(c.other);
    e.Destroy(&object());
    SceneObject& made = e.Instantiate(*product, {c.points[0].x, c.points[0].y, 0}, 0, board.get());
    EXPECT_EQ(made.GetComponent<Rigidbody2D>()->position(), c.points[0]);
  }
};

TEST_F(PhysicsTest, HandlersMayDestroyCreateAndReparentDuringDispatch) {
  Container(40);
  SceneObject& board = engine.CreateObject("board");
  SceneObject& tmpl = engine.CreateTemplate("tmpl");
  tmpl.AddComponent<Rigidbody2D>().SetGravityScale(3);
  tmpl.AddComponent<CircleCollider2D>(0.4f);
  int merges = 0;
  Chaos& chaos = tmpl.AddComponent<Chaos>();
  chaos.board = board.ref();
  chaos.product = &tmpl;
  chaos.merges = &merges;
  EXPECT_EQ(physics.bodyCount(), 3u);  // the walls; the template has no body

  const int dropped = 60;
  for (int i = 0; i < dropped; ++i) {
    engine.Instantiate(
        tmpl, {-3.5f + 0.9f * static_cast<float>(i % 8), -6.0f + 1.0f * static_cast<float>(i / 8), 0});
    Frames(2);
  }
  Frames(200);
  EXPECT_GT(merges, 0);
  std::size_t balls = 0;
  engine.ForEachObject([&](SceneObject& o) {
    if (o.isTemplate() || !o.GetComponent<Chaos>()) return;
    ++balls;
    const Vec3 p = o.transform().position();
    EXPECT_TRUE(p.x > -4.5f && p.x < 4.5f && p.y > -8.0f) << p.x << "," << p.y;
  });
  EXPECT_EQ(balls, static_cast<std::size_t>(dropped - merges));
  EXPECT_EQ(physics.bodyCount(), 3 + balls);
}

}  // namespace
}  // namespace zv::testing
