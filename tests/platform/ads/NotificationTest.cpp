// Listeners bound to a component are dropped with it; the app's focus and pause changes
// reach their subscribers on every raise.
#include <gtest/gtest.h>

#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "support/Frames.h"

namespace zv {
namespace {

struct Listener : Component {
  std::vector<bool>* seen = nullptr;
  void OnPause(bool paused) { seen->push_back(paused); }
};

TEST(Notification, ComponentListenersGoWithTheirComponentOthersStay) {
  Engine engine;
  AppLifecycle& app = engine.System<AppLifecycle>();
  std::vector<bool> byMember, byLambda, free;
  SceneObject& object = engine.CreateObject("listener");
  Listener& l = object.AddComponent<Listener>();
  l.seen = &byMember;
  app.pauseChanged.Add(l, &Listener::OnPause);
  app.pauseChanged.Add(l, [&](bool p) { byLambda.push_back(p); });
  const ListenerId kept = app.pauseChanged.Add([&](bool p) { free.push_back(p); });

  app.SetPaused(true);
  app.SetPaused(false);
  app.SetPaused(false);  // every raise is told, changed or not
  EXPECT_EQ(byMember, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(byLambda, byMember);

  engine.Destroy(&object);
  zv::testing::Frames(engine, 1, 0.02);
  app.SetPaused(true);
  EXPECT_EQ(byMember.size(), 3u);
  EXPECT_EQ(byLambda.size(), 3u);
  EXPECT_EQ(free.size(), 4u);
  EXPECT_EQ(app.pauseChanged.size(), 1u);
  app.pauseChanged.Remove(kept);
  app.SetPaused(false);
  EXPECT_EQ(free.size(), 4u);

  std::vector<bool> focus;
  app.focusChanged.Add([&](bool f) { focus.push_back(f); });
  app.SetFocus(false);
  app.SetFocus(true);
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_TRUE(app.hasFocus());
}

}  // namespace
}  // namespace zv
