// Destruction the frame order does not show at once: after a delay on scaled time, and
// engines and objects torn down in another order than they were made.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/Frames.h"

namespace zv {
namespace {

constexpr double kFrame = 0.25;  // exact in binary, so delays land on the frame they name

// Counts its frame hooks and its destruction hook into the test's record.
struct Mortal : Component {
  std::vector<std::string>* record = nullptr;
  std::string name;
  void OnFrame() override {
    if (record) record->push_back(name + ":frame@" + std::to_string(Engine::Current().frameCount()));
  }
  void OnDestroyed() override {
    if (record) record->push_back(name + ":destroyed@" + std::to_string(Engine::Current().frameCount()));
  }
};

class DelayedDestroyTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Mortal& Make(const std::string& name, SceneObject* parent = nullptr) {
    Mortal& m = engine.CreateObject(name, parent).AddComponent<Mortal>();
    m.record = &record;
    m.name = name;
    return m;
  }
  void Frames(int n) { zv::testing::Frames(engine, n, kFrame); }

  std::vector<std::string> record;
  Engine engine;
};

TEST_F(DelayedDestroyTest, TheObjectLivesOutItsDelayThenGoesAtTheEndOfTheFrameItFallsDue) {
  Mortal& m = Make("m");
  const ObjectRef handle = m.object().ref();
  engine.Destroy(handle, 0.5f);
  Frames(1);
  EXPECT_TRUE(handle) << "a quarter second of half a second";
  EXPECT_FALSE(handle->destroyPending());
  Frames(1);
  EXPECT_FALSE(handle) << "due in the second frame, gone at its end";
  EXPECT_EQ(record, (std::vector<std::string>{"m:frame@1", "m:frame@2", "m:destroyed@2"}))
      << "the frame hooks of the due frame still run; the destruction hook once";
}

TEST_F(DelayedDestroyTest, TheDelayRunsOnScaledTime) {
  const ObjectRef paused = Make("paused").object().ref();
  engine.Destroy(paused, 0.5f);
  engine.SetTimeScale(0);
  Frames(8);
  EXPECT_TRUE(paused) << "time stands still at scale 0";
  engine.SetTimeScale(0.5f);
  Frames(3);
  EXPECT_TRUE(paused) << "three frames at half speed are 0.375 s";
  Frames(1);
  EXPECT_FALSE(paused);
}

TEST_F(DelayedDestroyTest, ObjectsGoInTheOrderTheirDelaysEndWithTheirChildren) {
  Mortal& late = Make("late");
  Mortal& early = Make("early");
  Make("child", &early.object());
  engine.Destroy(&late.object(), 0.75f);
  engine.Destroy(&early.object(), 0.25f);
  Frames(3);
  const std::vector<std::string> expected{"late:frame@1",      "early:frame@1",     "child:frame@1",
                                          "early:destroyed@1", "child:destroyed@1", "late:frame@2",
                                          "late:frame@3",      "late:destroyed@3"};
  EXPECT_EQ(record, expected);
}

TEST_F(DelayedDestroyTest, AnEarlierDestructionLeavesTheDelayedOneNothingToDo) {
  SceneObject& first = Make("first").object();
  const ObjectRef stale = first.ref();
  engine.Destroy(stale, 0.5f);
  engine.Destroy(stale);
  Frames(1);
  ASSERT_FALSE(stale);
  // The freed slot goes to a newcomer; the old request must not reach it.
  const ObjectRef newcomer = Make("newcomer").object().ref();
  EXPECT_EQ(newcomer.id().index, stale.id().index) << "the slot is reused, or this test shows nothing";
  Frames(4);
  EXPECT_TRUE(newcomer);
  EXPECT_EQ(std::count(record.begin(), record.end(), "first:destroyed@1"), 1);
}

TEST_F(DelayedDestroyTest, ADestroyedEngineTakesItsDelayedRequestsWithIt) {
  {
    Engine other;
    SceneObject& doomed = other.CreateObject("doomed");
    other.Destroy(&doomed, 0.25f);
  }
  const ObjectRef here = Make("here").object().ref();
  Frames(2);
  EXPECT_TRUE(here);
}

// ---- teardown out of creation order ----

// Reads its partner in its destruction hook: whole, or gone (-1).
struct Partner : Component {
  Ref<Partner> other;
  int value = 0;
  std::vector<int>* seen = nullptr;
  void OnDestroyed() override { seen->push_back(other ? other->value : -1); }
};

TEST(TeardownTest, EnginesEndedOutOfCreationOrderLeaveTheNewestLiveOneCurrent) {
  Log::SetEcho(false);
  auto first = std::make_unique<Engine>();
  auto second = std::make_unique<Engine>();
  auto third = std::make_unique<Engine>();
  const ObjectRef inSecond = second->CreateObject("inSecond").ref();
  second.reset();  // the middle one first
  EXPECT_EQ(Engine::TryCurrent(), third.get());
  EXPECT_FALSE(inSecond);
  third.reset();
  ASSERT_EQ(Engine::TryCurrent(), first.get()) << "not the engine that ended before";
  // The survivor works as the current engine.
  Engine::Current().CreateObject("after");
  zv::testing::Frames(Engine::Current(), 1, kFrame);
  EXPECT_NE(first->Find("after"), nullptr);
  first.reset();
  EXPECT_EQ(Engine::TryCurrent(), nullptr) << "no engine is left";
}

TEST(TeardownTest, TheOlderEngineMayEndFirst) {
  Log::SetEcho(false);
  auto older = std::make_unique<Engine>();
  const ObjectRef old = older->CreateObject("old").ref();
  auto newer = std::make_unique<Engine>();
  older.reset();
  EXPECT_FALSE(old);
  EXPECT_EQ(Engine::TryCurrent(), newer.get());
  newer->CreateObject("still");
  zv::testing::Frames(*newer, 1, kFrame);
  newer.reset();
  EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

TEST(TeardownTest, ObjectsThatPointAtEachOtherEndWithTheEngineWhicheverGoesFirst) {
  Log::SetEcho(false);
  std::vector<int> seen;
  auto engine = std::make_unique<Engine>();
  SceneObject& root = engine->CreateObject("root");
  Partner& a = engine->CreateObject("a", &root).AddComponent<Partner>();
  Partner& b = engine->CreateObject("b").AddComponent<Partner>();  // a root made after the tree
  a.value = 1;
  b.value = 2;
  a.other = &b;
  b.other = &a;
  a.seen = b.seen = &seen;
  const Ref<Partner> ha = &a, hb = &b;
  zv::testing::Frames(*engine, 1, kFrame);
  engine.reset();
  EXPECT_FALSE(ha);
  EXPECT_FALSE(hb);
  // Each hook ran once and found its partner whole or gone, never half freed (AddressSanitizer).
  ASSERT_EQ(seen.size(), 2u);
  for (int v : seen) EXPECT_TRUE(v == 1 || v == 2 || v == -1) << v;
}

}  // namespace
}  // namespace zv
