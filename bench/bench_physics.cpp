// Frame cost of a field of piled circles through the engine and its physics system,
// against raw Box2D stepping the same bodies with the same settings; and the cost of
// an empty engine frame. `--write-layout=FILE` also writes the scene (walls, circles,
// settings) as JSON, so that the peer engines in bench/peers/ step exactly this scene.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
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
// The side walls go on up so that even 3000 circles (about 270 m of pile, dropped from
// rows up to 520 m high) stay in.
constexpr float kWallTop = 1000.0f;
constexpr float kGravityScale = 3.0f;
constexpr float kFriction = 0.4f;
constexpr int kSizes[] = {100, 300, 1000, 3000};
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
    circles.push_back({-3.6f + 1.2f * static_cast<float>(i % 7),
                       kFloor + 1.0f + 1.2f * static_cast<float>(i / 7), random.Range(0.3f, 0.6f)});
  return circles;
}

// Circles still between the walls and above the floor at the end count as kept.
int Inside(float x, float y) { return x >= -kHalfWidth && x <= kHalfWidth && y >= kFloor ? 1 : 0; }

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
    o.AddComponent<zv::Rigidbody2D>().SetGravityScale(kGravityScale);
    o.AddComponent<zv::CircleCollider2D>(c.radius);
  }
  for (int i = 0; i < kSettleSteps; ++i) engine.Step(kStep);
  for (auto _ : state) engine.Step(kStep);
  int inside = 0;
  engine.ForEachObject([&](zv::SceneObject& o) {
    if (o.GetComponent<zv::Rigidbody2D>())
      inside += Inside(o.transform().position().x, o.transform().position().y);
  });
  state.counters["inside"] = inside;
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
    fixture.friction = kFriction;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
  }
  for (const Circle& c : Layout(static_cast<int>(state.range(0)))) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(c.x, c.y);
    def.gravityScale = kGravityScale;
    def.angularDamping = 0.05f;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = c.radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = kFriction;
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
  int inside = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) inside += Inside(b->GetPosition().x, b->GetPosition().y);
  state.counters["inside"] = inside;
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
  for (int n : kSizes) b->Arg(n);
  b->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(PileThroughEngine)->Apply(PileArgs);
BENCHMARK(PileRawBox2D)->Apply(PileArgs);
BENCHMARK(EmptyFrame);
BENCHMARK(EmptyFrameWithPhysics);

namespace {

// The scene as JSON: {"halfWidth", "floor", "wallTop", "step", "settleSteps", "timedSteps",
// "gravity", "gravityScale", "friction", "circles": {"100": [[x, y, radius], ...], ...}}.
bool WriteLayout(const char* path) {
  std::ofstream out(path);
  out << "{\"halfWidth\": " << kHalfWidth << ", \"floor\": " << kFloor << ", \"wallTop\": " << kWallTop
      << ", \"step\": " << kStep << ", \"settleSteps\": " << kSettleSteps
      << ", \"timedSteps\": " << kTimedSteps << ", \"gravity\": 9.81, \"gravityScale\": " << kGravityScale
      << ", \"friction\": " << kFriction << ", \"circles\": {";
  const char* comma = "";
  for (int n : kSizes) {
    out << comma << "\"" << n << "\": [";
    comma = ", ";
    const char* inner = "";
    char buf[96];
    for (const Circle& c : Layout(n)) {
      // %.9g reads back as the same float.
      std::snprintf(buf, sizeof buf, "%s[%.9g, %.9g, %.9g]", inner, c.x, c.y, c.radius);
      out << buf;
      inner = ", ";
    }
    out << "]";
  }
  out << "}}\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flag is taken out before Google Benchmark sees the command line.
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--write-layout=", 15) == 0) {
      if (!WriteLayout(argv[i] + 15)) {
        std::fprintf(stderr, "bench_physics: cannot write %s\n", argv[i] + 15);
        return 1;
      }
      continue;
    }
    argv[kept++] = argv[i];
  }
  // The engine's and raw Box2D's repetitions run in a shuffled order, so that a slow spell of
  // a shared machine falls on both sides alike (they step bit-identical simulations).
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool chosen = false;
  for (int i = 0; i < kept; ++i)
    chosen |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
  if (!chosen) argv[kept++] = interleave.data();
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
