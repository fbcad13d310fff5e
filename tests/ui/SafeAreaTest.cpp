// Fitting to the safe area: the anchors a safe area gives, refits on the frame after a
// change for shown panels only, and every panel's title and buttons inside the safe area
// (and reachable by a tap) on a notched phone, a plain phone and a tablet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/present/Button.h"
#include "platform/present/EventSystem.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"
#include "ui/Panels.h"
#include "ui/SafeAreaPanel.h"
#include "ui/UiFixture.h"
#include "support/Frames.h"

namespace zv::testing {
namespace {

// The panels of ui; the result list fits itself (tests/rank).
std::vector<std::string> UiPanels() {
  std::vector<std::string> names;
  for (const PanelRow& p : kPanels)
    if (!p.rank) names.emplace_back(p.name);
  return names;
}

struct ScreenCase {
  int width, height;
  Rect safe;
};

// "MainGame" laid out on a screen set before the scene is built.
class SafeAreaTest : public GameFixture {
 protected:
  explicit SafeAreaTest(ScreenCase screen = {1080, 2340, {0, 100, 1080, 2140}}) : GameFixture(1, nullptr) {
    Screen& s = engine->System<Screen>();
    s.SetSize(screen.width, screen.height);
    s.SetSafeArea(screen.safe);
    MakeRoot(*engine, true);
    MakeAdsSpy(*engine);
    engine->LoadScene(kMainGameScene);
    Frames(1);
  }
  RectTransform& Rect(const std::string& path) { return *engine->Find(path)->GetComponent<RectTransform>(); }
};

void ExpectAnchors(const RectTransform& rt, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(rt.anchorMin.x, min.x, 5e-5f) << what;
  EXPECT_NEAR(rt.anchorMin.y, min.y, 5e-5f) << what;
  EXPECT_NEAR(rt.anchorMax.x, max.x, 5e-5f) << what;
  EXPECT_NEAR(rt.anchorMax.y, max.y, 5e-5f) << what;
}

TEST_F(SafeAreaTest, ANotchedPhoneGivesAnchorsToFourPlaces) {
  for (const std::string& panel : UiPanels())
    ExpectAnchors(Rect(std::string("Canvas/") + panel), {0, 0.0427f}, {1, 0.9573f}, panel);
  ExpectAnchors(Rect("Canvas/Hud"), {0, 0.0427f}, {1, 0.9573f}, "score and preview");
  // The button row hangs from the top of the safe area, under the score band.
  ExpectAnchors(Rect("Canvas/PanelGameplay"), {0, 0.0427f}, {1, 0.9573f}, "menu row");
  ExpectAnchors(Rect("Canvas/RankMenu"), {0, 0.0427f}, {1, 0.9573f}, "rank button");
}

TEST_F(SafeAreaTest, ShownPanelsRefitTheFrameAfterAChangeAndHiddenOnesKeepTheirAnchors) {
  Screen& s = engine->System<Screen>();
  s.SetSafeArea({60, 0, 960, 2340});  // the phone turned its notch to a side
  ExpectAnchors(Rect("Canvas/Hud"), {0, 0.0427f}, {1, 0.9573f}, "not before the next frame");
  Frames(1);
  ExpectAnchors(Rect("Canvas/Hud"), {60 / 1080.0f, 0}, {1020 / 1080.0f, 1}, "shown: refitted");
  ExpectAnchors(Rect("Canvas/PanelLose"), {0, 0.0427f}, {1, 0.9573f}, "hidden: kept");
  engine->Find("Canvas/PanelLose")->SetActive(true);
  Frames(1);
  ExpectAnchors(Rect("Canvas/PanelLose"), {0, 0.0427f}, {1, 0.9573f}, "showing again does not refit");
  s.SetSafeArea({0, 0, 1080, 2340});
  Frames(1);
  ExpectAnchors(Rect("Canvas/PanelLose"), {0, 0}, {1, 1}, "the next change does");
}

TEST(SafeAreaPanelTest, WithoutAWatcherAPanelFitsOnceAtCreation) {
  Engine engine;
  Screen& s = engine.System<Screen>();
  s.SetSize(1000, 2000);
  s.SetSafeArea({0, 100, 1000, 1800});
  SceneObject& panel = engine.CreateObject("Panel");
  auto& rt = panel.AddComponent<RectTransform>();
  panel.AddComponent<SafeAreaPanel>();
  ExpectAnchors(rt, {0, 0.05f}, {1, 0.95f}, "at creation");
  s.SetSafeArea({0, 0, 1000, 2000});
  zv::testing::Frames(engine, 1);
  ExpectAnchors(rt, {0, 0.05f}, {1, 0.95f}, "no SafeArea object, no refit");
}

// Every panel, opened on each screen: its title and buttons lie inside the safe area, and a
// press at a button's centre reaches that button.
class PanelLayoutTest : public SafeAreaTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  PanelLayoutTest() : SafeAreaTest(GetParam()) {}
  static bool Inside(const zv::Rect& r, const zv::Rect& area) {
    constexpr float kSlack = 0.5f;
    return r.xMin() >= area.xMin() - kSlack && r.yMin() >= area.yMin() - kSlack &&
           r.xMax() <= area.xMax() + kSlack && r.yMax() <= area.yMax() + kSlack;
  }
  // Buttons under `root` inside `area` (the safe area, or a panel's card) and uncovered.
  void ExpectButtonsInside(SceneObject& root, const zv::Rect& area) {
    for (const ObjectRef& child : root.children()) {
      SceneObject* o = child.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (o->GetComponent<Button>()) {
        const zv::Rect r = o->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(r, area)) << root.name() << "/" << o->name();
        EXPECT_EQ(EventSystem::Current()->ButtonAt(r.center()), o->GetComponent<Button>())
            << root.name() << "/" << o->name() << " is covered";
      }
      ExpectButtonsInside(*o, area);
    }
  }
};

TEST_P(PanelLayoutTest, TitlesAndButtonsStayInsideTheSafeArea) {
  const zv::Rect safe = GetParam().safe;
  ExpectButtonsInside(*engine->Find("Canvas/PanelGameplay"), safe);
  for (const std::string& name : UiPanels()) {
    SceneObject& panel = *engine->Find(std::string("Canvas/") + name);
    panel.SetActive(true);
    // Pictures the panel shows only for some rewards or milestones count too.
    for (const char* extra : {"m64", "effect128"})
      if (SceneObject* o = panel.FindChild(extra)) o->SetActive(true);
    Frames(1);
    const zv::Rect title = panel.FindChild("Title")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(title, safe)) << name << " title";
    const zv::Rect card = panel.FindChild("Card")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_TRUE(Inside(card, safe)) << name << " card";
    EXPECT_TRUE(Inside(title, card)) << name << " title on its card";
    ExpectButtonsInside(panel, card);
    panel.SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelLayoutTest,
                         ::testing::Values(ScreenCase{1080, 2340, {0, 100, 1080, 2140}},
                                           ScreenCase{1080, 1920, {0, 0, 1080, 1920}},
                                           ScreenCase{1536, 2048, {0, 0, 1536, 2048}},
                                           ScreenCase{720, 1280, {0, 0, 720, 1280}}));

}  // namespace
}  // namespace zv::testing
