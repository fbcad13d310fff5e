// The scene singletons: self-registration, duplicates removing themselves,
// survivors across scene loads, and the lazily created controller.
#include <gtest/gtest.h>

#include "platform/engine/Singleton.h"
#include "platform/engine/Log.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Checks that one component of a type stays reachable through its static Instance while
// duplicates, destruction and scene loads come and go. Jukebox registers itself and counts its
// Init calls, Keeper also outlives scene loads, and Controller is looked up, or made, when
// Instance() is called. Destruction takes effect in a frame, so the tests step one before they
// look for a removed object or an emptied slot.
struct Jukebox : Singleton<Jukebox> {
  int inits = 0;
  void Init() override { ++inits; }
};

struct Keeper : Singleton<Keeper> {
  int value = 0;
  // Replaces the creation hook so that the registered instance is carried over to the next scene.
  void OnCreate() override { CreateSurviving(); }
};

struct Controller : SingletonMonoBehavior<Controller> {
  bool started = false;
  void OnStart() override { started = true; }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Engine engine;
};

TEST_F(SingletonTest, SecondCopyInOneSceneRemovesItsObject) {
  engine.RegisterScene("S", [](Engine& e) {
    e.CreateObject("first").AddComponent<Jukebox>();
    e.CreateObject("second").AddComponent<Jukebox>();
  });
  engine.LoadScene("S");
  SceneObject* first = engine.Find("first");
  EXPECT_EQ(Jukebox::Instance.get(), first->GetComponent<Jukebox>());
  EXPECT_EQ(Jukebox::Instance->inits, 1);
  // The second copy asked for its removal while the scene was being built; this frame carries it
  // out.
  zv::testing::Frames(engine, 1, 0.02);
  EXPECT_EQ(engine.Find("second"), nullptr);
  EXPECT_EQ(Jukebox::Instance.get(), first->GetComponent<Jukebox>());
}

TEST_F(SingletonTest, DestroyingTheRegisteredOneEmptiesTheSlotForANewcomer) {
  SceneObject& a = engine.CreateObject("a");
  a.AddComponent<Jukebox>();
  engine.Destroy(&a);
  zv::testing::Frames(engine, 1, 0.02);
  // The slot has to empty by itself, or the newcomer below would take itself for a duplicate.
  EXPECT_FALSE(Jukebox::Instance);
  SceneObject& b = engine.CreateObject("b");
  Jukebox& later = b.AddComponent<Jukebox>();
  EXPECT_EQ(Jukebox::Instance.get(), &later);
}

TEST_F(SingletonTest, SurvivorKeepsItsValuesAndTheNextSceneCopyRemovesItself) {
  engine.RegisterScene("Loading", [](Engine& e) { e.CreateObject("RootManager").AddComponent<Keeper>(); });
  engine.RegisterScene("MainGame", [](Engine& e) { e.CreateObject("RootManager").AddComponent<Keeper>(); });
  engine.LoadScene("Loading");
  Keeper::Instance->value = 42;
  engine.LoadScene("MainGame");
  zv::testing::Frames(engine, 1, 0.02);
  ASSERT_TRUE(Keeper::Instance);
  EXPECT_EQ(Keeper::Instance->value, 42);
  int copies = 0;
  // Counts components rather than finding by name, since both objects are called RootManager and a
  // lookup would return one even if two were left.
  engine.ForEachObject([&](SceneObject& o) { copies += o.GetComponent<Keeper>() != nullptr; });
  EXPECT_EQ(copies, 1);
}

TEST_F(SingletonTest, LazyInstanceFindsTheSceneControllerBeforeItStarts) {
  engine.RegisterScene("S", [](Engine& e) { e.CreateObject("GameController").AddComponent<Controller>(); });
  engine.LoadScene("S");
  // No frame has run since the load, so the lookup cannot rely on the controller's start hook.
  Controller& c = Controller::Instance();
  EXPECT_FALSE(c.started);
  EXPECT_EQ(&c, engine.Find("GameController")->GetComponent<Controller>());
  EXPECT_EQ(&Controller::Instance(), &c);
}

TEST_F(SingletonTest, LazyInstanceCreatesABareObjectWhenTheSceneHasNone) {
  engine.RegisterScene("Empty", [](Engine&) {});
  engine.LoadScene("Empty");
  // Counted after the load, so the rise by one is the object that the lookup itself makes.
  const std::size_t before = engine.liveObjectCount();
  Controller& c = Controller::Instance();
  EXPECT_EQ(engine.liveObjectCount(), before + 1);
  EXPECT_EQ(c.object().name(), "Controller");
  EXPECT_EQ(&Controller::Instance(), &c);
}

}  // namespace
}  // namespace zv
