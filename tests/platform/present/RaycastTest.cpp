// The event-system ray cast and the press/release dispatch to buttons.
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "platform/present/Button.h"
#include "platform/present/Pointer.h"
#include "platform/present/Text.h"
#include "support/Frames.h"

namespace zv {
namespace {

using Names = std::vector<std::string>;
// Builds small canvases with InterfaceFixture and checks which elements a ray cast reports and
// which presses become clicks. The ray cast tests read names through HitsAt, which gives an empty
// list unless an EventSystem is current, so they add one first. The button tests either call Click
// directly or feed the Pointer and step frames, so that the click comes out of the engine's own
// update. This point is the middle of the 1080 × 1920 screen, where elements placed at {} are
// centred.
constexpr Vec2 kCentre{540, 960};

class RaycastTest : public InterfaceFixture {};

TEST_F(RaycastTest, HitsShownTargetsUnderThePointFrontMostFirst) {
  AddEventSystem();
  RectTransform& back = Element("Back", nullptr, {}, {720, 1280});
  back.Stretch();
  Element("Label", &back.object(), {}, {100, 100}, false).object().AddComponent<Text>();
  Element("Front", nullptr, {}, {100, 100});
  // This and the next two elements cover the centre as well, and each is left out for a different
  // reason: an inactive object, a picture that is no target, a disabled component.
  Element("Hidden", nullptr, {}, {100, 100}).object().SetActive(false);
  Element("Decor", nullptr, {}, {100, 100}).object().GetComponent<Image>()->raycastTarget = false;
  Element("Off", nullptr, {}, {100, 100}).object().GetComponent<Image>()->SetEnabled(false);
  Element("Aside", nullptr, {300, 0}, {100, 100});

  EXPECT_EQ(HitsAt(kCentre), (Names{"Front", "Label", "Back"}));
  // 300 canvas units at 1.5 pixels each are 450 pixels, so Aside spans x 915 to 1065 and the boxes
  // at the centre end at 615.
  EXPECT_EQ(HitsAt({540 + 450, 960}), (Names{"Aside", "Back"}));
  EXPECT_EQ(HitsAt({-1, 960}), Names{});

  // Changes show at the next ray cast: activation, scale (a popup grown from nothing), re-parenting.
  engine.Find("Canvas/Hidden")->SetActive(true);
  // Hidden was created after Front, so once active it comes before it.
  EXPECT_EQ(HitsAt(kCentre), (Names{"Hidden", "Front", "Label", "Back"}));
  // A zero scale leaves the object active but with no area to hit.
  engine.Find("Canvas/Hidden")->transform().SetLocalScale({0, 0, 0});
  engine.Find("Canvas/Back/Label")->SetParent(engine.Find("Canvas/Front"));
  // As a child of Front, Label now lies over its new parent, where before it was behind it.
  EXPECT_EQ(HitsAt(kCentre), (Names{"Label", "Front", "Back"}));
}

TEST_F(RaycastTest, HigherSortingOrderCanvasIsInFront) {
  AddEventSystem();
  SceneObject& overlay = engine.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().SetSortingOrder(5);
  Element("OverlayBox", &overlay, {}, {100, 100});
  Element("Box", nullptr, {}, {100, 100});  // later in hierarchy, lower order
  EXPECT_EQ(HitsAt(kCentre), (Names{"OverlayBox", "Box"}));
  overlay.GetComponent<Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(HitsAt(kCentre), (Names{"Box", "OverlayBox"}));
}

TEST_F(RaycastTest, WithoutAnEventSystemNothingIsReported) {
  Element("Box", nullptr, {}, {100, 100});
  EXPECT_EQ(EventSystem::Current(), nullptr);
  EventSystem& es = AddEventSystem();
  EXPECT_EQ(EventSystem::Current(), &es);
  // The component itself stays; an inactive object is enough for it to stop being current.
  es.object().SetActive(false);
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

// A button with a label of the same size on top, so a press at the centre meets the label first
// and has to be passed up to the parent.
class ButtonTest : public InterfaceFixture {
 protected:
  struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
  };

  void SetUp() override {
    InterfaceFixture::SetUp();
    AddEventSystem();
    RectTransform& rt = Element("BtnReplay", nullptr, {}, {200, 100});
    button = &rt.object().AddComponent<Button>();
    Element("Label", &rt.object(), {}, {200, 100}, false).object().AddComponent<Text>();
  }

  // Each phase gets a frame of its own, so the press and the release are latched as separate
  // edges.
  void Press(Vec2 down, Vec2 up) {
    Pointer& p = engine.System<Pointer>();
    p.SetRaw(PointerPhase::Down, down);
    zv::testing::Frames(engine, 1);
    p.SetRaw(PointerPhase::Up, up);
    zv::testing::Frames(engine, 1);
  }

  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsEachListenerOnceInOrder) {
  std::vector<std::string> calls;
  Counter& counter = engine.CreateObject("Target").AddComponent<Counter>();
  button->AddListener([&] { calls.push_back("first"); });
  button->Wire(Ref<Counter>(&counter), &Counter::Hit);
  button->AddListener([&] {
    calls.push_back("second");
    // Adding to the list while Click walks it must not lengthen the current run, so "late" is
    // missing from the calls below.
    button->AddListener([&] { calls.push_back("late"); });  // from the next click on
  });
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(counter.hits, 1);
  EXPECT_EQ(calls, (Names{"first", "second"}));

  button->interactable = false;
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(counter.hits, 1);
}

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClickOnce) {
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  Press(kCentre, kCentre);  // lands on the label, reaches the button above it
  EXPECT_EQ(clicks, 1);
  // A frame without new input must not repeat the click.
  zv::testing::Frames(engine, 1);
  EXPECT_EQ(clicks, 1);

  Press(kCentre, {10, 10});  // released elsewhere
  Press({10, 10}, kCentre);  // pressed elsewhere
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  Press(kCentre, kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CopiesKeepWiringRedirectedToTheCopyButNotRunTimeListeners) {
  SceneObject& tmpl = engine.CreateTemplate("Popup");
  Counter& own = tmpl.AddComponent<Counter>();
  Button& tmplButton = tmpl.AddComponent<Button>();
  tmplButton.Wire(Ref<Counter>(&own), &Counter::Hit);
  int runtime = 0;
  tmplButton.AddListener([&] { ++runtime; });

  SceneObject& copy = engine.Instantiate(tmpl);
  EXPECT_TRUE(copy.GetComponent<Button>()->Click());
  // The wired reference pointed at the template's own Counter; in the copy it points at the copy's
  // Counter, so the template's count stays at 0.
  EXPECT_EQ(copy.GetComponent<Counter>()->hits, 1);
  EXPECT_EQ(own.hits, 0);
  EXPECT_EQ(runtime, 0);
}

}  // namespace
}  // namespace zv
