// Object lifecycle: creation before start, start before the first frame, deferred
// destruction, handles that empty, templates and copies, scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Runs one fixture engine through creation, frames, hiding, destruction, copying and scene loads,
// then checks which hooks ran and what handles read afterwards. Recorder components append label
// and hook name through the global pointer below to the running test's vector, so an expected list
// fixes the order of hooks as well as their number. The pointer is set before each test body and
// nulled after it. Tests usually build objects, step whole frames and then compare, because starts
// and requested destructions are carried out by a frame.
std::vector<std::string>* gEvents = nullptr;

struct Recorder : Component {
  std::string label;
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  // Joins label and hook name, so the creation hook of a recorder labelled "a" becomes "a:create".
  // With no vector attached the event is dropped.
  void Note(const std::string& what) const {
    if (gEvents) gEvents->push_back(label + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnShow() override { Note("show"); }
  void OnHide() override { Note("hide"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { Note("frame"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// One object handle, one component handle and a plain value, so that a copied template can be
// checked for each kind.
struct Pointing : Component {
  ObjectRef target;
  Ref<Recorder> recorder;
  int value = 0;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    gEvents = &events;
  }
  // The engine member is still alive here and runs destruction hooks when it is torn down later;
  // with the pointer null, those hooks record nothing.
  void TearDown() override { gEvents = nullptr; }
  std::vector<std::string> events;
  Engine engine;
};

TEST_F(LifecycleTest, SceneRunsEveryCreationHookBeforeAnyStart) {
  engine.RegisterScene("S", [](Engine& e) {
    e.CreateObject("a").AddComponent<Recorder>("a");
    e.CreateObject("b").AddComponent<Recorder>("b");
  });
  ASSERT_TRUE(engine.LoadScene("S"));
  // Outside a frame the load builds the scene before it returns. Each object is created and shown
  // in one go, so "a" is already shown when "b" is created, while no start has run yet.
  EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:show", "b:create", "b:show"}));
  events.clear();
  zv::testing::Frames(engine, 1);
  // Both starts come before either frame hook; starting and stepping one object at a time would
  // give a:start, a:frame, b:start, b:frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:frame", "b:frame"}));
}

TEST_F(LifecycleTest, DestroyedObjectAnswersUntilTheEndOfItsFrame) {
  // Requests the destruction from inside a frame hook and at once asks the handle and the object
  // again. The flag stays false if the victim disappears at the moment of the request.
  struct Killer : Component {
    ObjectRef victim;
    bool sawAfterDestroy = false;
    void OnFrame() override {
      if (SceneObject* v = victim.get()) {
        Engine::Current().Destroy(v);
        sawAfterDestroy = victim.get() != nullptr && v->GetComponent<Recorder>() != nullptr;
      }
    }
  };
  SceneObject& victim = engine.CreateObject("victim");
  victim.AddComponent<Recorder>("v");
  Ref<Recorder> handle = victim.GetComponent<Recorder>();
  Killer& killer = engine.CreateObject("killer").AddComponent<Killer>();
  killer.victim = victim.ref();
  zv::testing::Frames(engine, 1);
  EXPECT_TRUE(killer.sawAfterDestroy);
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.get(), nullptr);
  EXPECT_FALSE(killer.victim);
  EXPECT_EQ(events.back(), "v:destroyed");
  // Only the killer's object still counts; the victim left within the same frame that asked for
  // its destruction.
  EXPECT_EQ(engine.liveObjectCount(), 1u);
}

TEST_F(LifecycleTest, HandlesStayEmptyWhenTheSlotIsReused) {
  SceneObject& a = engine.CreateObject("a");
  ObjectRef old = a.ref();
  engine.Destroy(&a);
  zv::testing::Frames(engine, 1, 0.01);
  SceneObject& b = engine.CreateObject("b");
  // The new object must get the old index, or the empty handle below would not show that a handle
  // tells two occupants of one slot apart.
  EXPECT_EQ(b.id().index, old.id().index);
  EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, HidingAndShowingRunHooksDownTheTree) {
  SceneObject& parent = engine.CreateObject("p");
  SceneObject& child = engine.CreateObject("c", &parent);
  child.AddComponent<Recorder>("c");
  events.clear();
  // The child's own flag stays true while its state in the tree turns false. That change in the
  // tree is what runs its hide hook, although only the parent was touched.
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c:hide", "c:show"}));
  zv::testing::Frames(engine, 1, 0.01);
  // Being hidden and shown again before the first frame must not queue a second start.
  EXPECT_EQ(std::count(events.begin(), events.end(), "c:start"), 1);
}

TEST_F(LifecycleTest, ComponentsOfHiddenObjectsStartOnlyWhenShown) {
  SceneObject& o = engine.CreateObject("o");
  o.SetActive(false);
  o.AddComponent<Recorder>("o");
  zv::testing::Frames(engine, 1, 0.01);
  // Creation does not wait for the object to be shown, but show, start and frame do: a whole frame
  // has passed and only the creation hook is recorded.
  EXPECT_EQ(events, (std::vector<std::string>{"o:create"}));
  o.SetActive(true);
  zv::testing::Frames(engine, 1, 0.01);
  EXPECT_EQ(events, (std::vector<std::string>{"o:create", "o:show", "o:start", "o:frame"}));
}

TEST_F(LifecycleTest, CopyingATemplateCopiesChildrenValuesAndInnerHandles) {
  SceneObject& tmpl = engine.CreateTemplate("Ball");
  tmpl.SetTag("Ball2");
  SceneObject& inner = engine.CreateTemplate("Line", &tmpl);
  inner.transform().SetLocalPosition({0, 1, 0});
  Recorder& rec = inner.AddComponent<Recorder>("line");
  SceneObject& outside = engine.CreateObject("outside");
  // One handle points out of the template's tree and the other at a component inside it. A copy
  // must keep the first and redirect the second to its own child, or it would go on using the
  // template's recorder.
  Pointing& p = tmpl.AddComponent<Pointing>();
  p.target = outside.ref();
  p.recorder = &rec;
  p.value = 7;
  EXPECT_TRUE(events.empty()) << "templates never run";

  SceneObject& copy = engine.Instantiate(tmpl, {2, 3, 0});
  EXPECT_FALSE(copy.isTemplate());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.tag(), "Ball2");
  ASSERT_EQ(copy.children().size(), 1u);
  SceneObject* copiedInner = copy.children()[0].get();
  // The copy's root stands at (2, 3, 0) and the child keeps its local offset (0, 1, 0), which
  // gives (2, 4, 0) in the world.
  EXPECT_EQ(copiedInner->transform().position(), (Vec3{2, 4, 0}));
  auto* cp = copy.GetComponent<Pointing>();
  EXPECT_EQ(cp->value, 7);
  EXPECT_EQ(cp->target.get(), &outside) << "handles outside the tree are kept";
  EXPECT_EQ(cp->recorder.get(), copiedInner->GetComponent<Recorder>()) << "handles inside follow the copy";
  // The hooks that the template held back run for the copy inside Instantiate. No frame has
  // passed, so there is no start.
  EXPECT_EQ(events, (std::vector<std::string>{"line:create", "line:show"}));
}

TEST_F(LifecycleTest, LoadingASceneReplacesAllButTheSurvivors) {
  engine.RegisterScene("One", [](Engine& e) {
    e.CreateObject("keep").AddComponent<Recorder>("keep");
    e.CreateObject("drop").AddComponent<Recorder>("drop");
  });
  engine.RegisterScene("Two", [](Engine& e) { e.CreateObject("fresh"); });
  engine.LoadScene("One");
  // The mark has to be set before the second load. "drop" comes from the same scene without it and
  // shows what happens otherwise.
  engine.MarkSurvive(*engine.Find("keep"));
  engine.LoadScene("Two");
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_NE(engine.Find("keep"), nullptr);
  EXPECT_EQ(engine.Find("drop"), nullptr);
  EXPECT_NE(engine.Find("fresh"), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(), "drop:destroyed"), events.end());
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
  engine.RegisterScene("One", [](Engine& e) { e.CreateObject("x"); });
  engine.LoadScene("One");
  // Taken after the successful load, so the single line expected below can only come from the
  // failed one.
  const auto since = Log::Next();
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_EQ(engine.sceneName(), "One");
  auto lines = Log::Since(since);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("Nowhere"), std::string::npos);
}

TEST_F(LifecycleTest, SceneLoadRequestedInsideAFrameHappensAtItsEnd) {
  struct Loader : Component {
    // The loader belongs to the scene being replaced. Swapping scenes at once would destroy it
    // while its own hook is still running.
    void OnFrame() override { Engine::Current().LoadScene("Two"); }
  };
  engine.RegisterScene("One", [](Engine& e) { e.CreateObject("loader").AddComponent<Loader>(); });
  engine.RegisterScene("Two", [](Engine& e) { e.CreateObject("two"); });
  engine.LoadScene("One");
  zv::testing::Frames(engine, 1, 0.01);
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_NE(engine.Find("two"), nullptr);
}

TEST_F(LifecycleTest, FindsByPathAndByTrailingNames) {
  // Two buttons share a name, and the one under the hidden panel is made first, so a search that
  // took the first match by name would return the wrong one.
  SceneObject& canvas = engine.CreateObject("Canvas");
  SceneObject& hidden = engine.CreateObject("PanelA", &canvas);
  engine.CreateObject("BtnReplay", &hidden);
  SceneObject& shown = engine.CreateObject("PanelB", &canvas);
  SceneObject& btn = engine.CreateObject("BtnReplay", &shown);
  hidden.SetActive(false);
  EXPECT_EQ(engine.Find("Canvas/PanelB/BtnReplay"), &btn);
  EXPECT_NE(engine.Find("Canvas/PanelA/BtnReplay"), nullptr) << "exact paths find hidden objects";
  EXPECT_EQ(engine.Find("*/BtnReplay"), &btn) << "*/ skips hidden objects";
  EXPECT_EQ(engine.Find("*/PanelB/BtnReplay"), &btn);
  EXPECT_EQ(engine.Find("*/PanelA/BtnReplay"), nullptr);
  EXPECT_EQ(engine.Find("Canvas/Nope"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPosition) {
  SceneObject& a = engine.CreateObject("a");
  a.transform().SetPosition({1, 2, 0});
  SceneObject& b = engine.CreateObject("b");
  b.transform().SetPosition({5, 5, 0});
  // The local position is worked out anew: world (5, 5, 0) under a parent at (1, 2, 0) becomes (4,
  // 3, 0). Once the parent moves to the origin, world and local positions are equal.
  b.SetParent(&a);
  EXPECT_EQ(b.transform().position(), (Vec3{5, 5, 0}));
  EXPECT_EQ(b.transform().localPosition(), (Vec3{4, 3, 0}));
  a.transform().SetPosition({0, 0, 0});
  EXPECT_EQ(b.transform().position(), (Vec3{4, 3, 0}));
}

TEST_F(LifecycleTest, HandlesFromAnEarlierEngineReadEmpty) {
  ObjectRef stale;
  {
    Engine other;
    stale = other.CreateObject("x").ref();
    EXPECT_TRUE(stale);
  }
  EXPECT_FALSE(stale);
  // This is the first object the test makes in the fixture's engine, as "x" was in the other, so a
  // handle that went by slot alone could mistake one for the other.
  engine.CreateObject("y");
  EXPECT_FALSE(stale);
}

// The current engine is the newest one alive, whichever order engines end in; a handle
// resolves through it (ASan catches a current engine that was freed).
TEST_F(LifecycleTest, EnginesMayEndInEitherOrder) {
  for (const bool oldestFirst : {true, false}) {
    SCOPED_TRACE(oldestFirst ? "oldest first" : "newest first");
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    // The object lives in the engine that outlasts the other. When the newest ends first, that is
    // the older engine, which is not current yet, so the handle is read only after the first
    // reset.
    const ObjectRef kept = (oldestFirst ? *second : *first).CreateObject("kept").ref();
    EXPECT_EQ(&Engine::Current(), second.get());
    (oldestFirst ? first : second).reset();
    Engine& survivor = oldestFirst ? *second : *first;
    EXPECT_EQ(&Engine::Current(), &survivor);
    EXPECT_TRUE(kept);
    EXPECT_EQ(survivor.Find("kept"), kept.get());
    (oldestFirst ? second : first).reset();
    EXPECT_EQ(&Engine::Current(), &engine) << "the fixture's engine is current again";
    EXPECT_FALSE(kept);
  }
}

}  // namespace
}  // namespace zv
