// Frame cost of a field of piled circles through the engine and its physics system,
// against raw Box2D stepping the same bodies with the same settings; and the cost of
// an empty engine frame.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kHalfWidth = 4.5f;  // a 9 m wide field...
constexpr float kFloor = -8.0f;     // ...whose visible part is 16 m tall
// The side walls go on up so that even 1000 circles (about 90 m of pile) stay in.
constexpr float kWallTop = 200.0f;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 300;
constexpr int kTimedSteps = 400;

struct Circle {
  float x, y, radius;
};

// Seeded layout: columns 1.2 m apart, rows 1.2 m apart from the floor up.
std::vector<Circle> Layout(int count) {
  zv::Random random(2024);
  std::vector<Circle> circles;
  for (int i = 0; i < count; ++i)
    circles.push_back({-3.6f + 1.2f * static_cast<float>(i % 7), kFloor + 1.0f + 1.2f * static_cast<float>(i / 7),
                       random.Range(0.3f, 0.6f)});
  return circles;
}

const std::vector<std::vector<b2Vec2>> kWalls = {
    {{-kHalfWidth, kFloor}, {kHalfWidth, kFloor}},
    {{-kHalfWidth, kFloor}, {-kHalfWidth, kWallTop}},
    {{kHalfWidth, kFloor}, {kHalfWidth, kWallTop}},
};

void PileThroughEngine(benchmark::State& state) {
  zv::Log::SetEcho(false);
  zv::Engine engine;
  for (const auto& wall : kWalls)
    engine.CreateObject("wall").AddComponent<zv::EdgeCollider2D>(
        std::vector<zv::Vec2>{{wall[0].x, wall[0].y}, {wall[1].x, wall[1].y}});
  for (const Circle& c : Layout(static_cast<int>(state.range(0)))) {
    zv::SceneObject& o = engine.CreateObject("ball");
    o.transform().SetPosition({c.x, c.y, 0});
    o.AddComponent<zv::Rigidbody2D>().SetGravityScale(3);
    o.AddComponent<zv::CircleCollider2D>(c.radius);
  }
  for (int i = 0; i < kSettleSteps; ++i) engine.Step(kStep);
  for (auto _ : state) engine.Step(kStep);
}

// What the engine builds, written against Box2D directly: a static body per wall, a
// dynamic body per circle with gravity scale 3, mass 1 kg, friction 0.4.
void PileRawBox2D(benchmark::State& state) {
  b2World world(b2Vec2(0.0f, -9.81f));
  for (const auto& wall : kWalls) {
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(wall[0], wall[1]);
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = 0.4f;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
  }
  for (const Circle& c : Layout(static_cast<int>(state.range(0)))) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(c.x, c.y);
    def.gravityScale = 3.0f;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = c.radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.4f;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    b2MassData mass;
    body->GetMassData(&mass);
    mass.I *= 1.0f / mass.mass;
    mass.mass = 1.0f;
    body->SetMassData(&mass);
  }
  for (int i = 0; i < kSettleSteps; ++i) world.Step(kStep, 8, 3);
  for (auto _ : state) world.Step(kStep, 8, 3);
  state.counters["contacts"] = world.GetContactCount();
}

void EmptyFrame(benchmark::State& state) {
  zv::Engine engine;
  for (auto _ : state) engine.Step(kStep);
}

void EmptyFrameWithPhysics(benchmark::State& state) {
  zv::Engine engine;
  engine.System<zv::PhysicsWorld>();
  for (auto _ : state) engine.Step(kStep);
}

}  // namespace

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A fixed number of timed steps, so that both sides time the same stretch of the
// same simulation (the engine's run is bit-identical to the raw one). The fastest
// repetition is the least disturbed by other work on the machine.
void PileArgs(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(300)->Arg(1000)->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(PileThroughEngine)->Apply(PileArgs);
BENCHMARK(PileRawBox2D)->Apply(PileArgs);
BENCHMARK(EmptyFrame);
BENCHMARK(EmptyFrameWithPhysics);
BENCHMARK_MAIN();
