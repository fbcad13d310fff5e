// The driver's finger: `tap` on interface buttons and `pointer` in world and screen space.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/commands/PresentCommands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/CommandRegistry.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/Canvas.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"

namespace zv {
namespace {

// Runs driver commands straight from the registry against a small hand-built scene of a camera, an
// event system and a canvas with two buttons. The host advances the engine only when a command or
// a test asks for frames, so a test can tell how many frames a command used. Pointer state and the
// click counter carry over from one command to the next within a test, and the checks rely on
// that.
class StepHost : public DriverHost {
 public:
  Engine& engine() override { return engine_; }
  double frameDuration() const override { return 1.0 / 60; }
  // Each step has the same fixed length, so frame counts and times do not depend on the speed of
  // the machine.
  void StepFrames(std::int64_t count) override {
    for (std::int64_t i = 0; i < count; ++i) engine_.Step(frameDuration());
  }
  void Relaunch() override {}

 private:
  Engine engine_;
};

class PresentCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    RegisterPresentCommands(registry);
    Engine& e = host.engine();
    SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetTag(Camera::kMainTag);
    cam.transform().SetPosition({0, 0, -10});
    // Half the visible height: 16 units fit from bottom to top, and 9 across on the 1080 by 1920
    // screen.
    cam.AddComponent<Camera>().orthographicSize = 8;
    e.CreateObject("EventSystem").AddComponent<EventSystem>();
    SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    button = &AddButton(canvas, "BtnReplay", {0, -400});
    // While a panel is up, a full-screen blocker sits in front of the button below it.
    SceneObject& panel = e.CreateObject("PanelLose", &canvas);
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<Image>();
    AddButton(panel, "BtnContinue", {0, 0});
    // Hidden at first, so BtnReplay can be reached until a test opens the panel.
    panel.SetActive(false);
  }

  Button& AddButton(SceneObject& parent, const char* name, Vec2 at) {
    SceneObject& o = host.engine().CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {300, 120};
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    // Both buttons count into the same field, so clicks tells that something was pressed but not
    // which button.
    b.AddListener([this] { ++clicks; });
    return b;
  }

  // The command has to be a registered one, because the result of the lookup is called without a
  // check. A refusal leaves as a CommandError, and the partly filled answer is dropped.
  CommandAnswer Run(const CommandAnswer& request) {
    CommandAnswer answer = CommandAnswer::object();
    (*registry.Find(request.at("cmd").get<std::string>()))(CommandArgs(request), answer, host);
    return answer;
  }
  std::string ErrorOf(const CommandAnswer& request) {
    try {
      Run(request);
    } catch (const CommandError& e) {
      return e.what();
    }
    // A command that was wrongly accepted gives this text, which matches none of the expected
    // messages.
    return "no error";
  }

  CommandRegistry registry;
  StepHost host;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(PresentCommandsTest, TapPressesAndReleasesAtTheButtonsCentreOverTwoFrames) {
  const std::int64_t frame = host.engine().frameCount();
  const CommandAnswer answer = Run({{"cmd", "tap"}, {"path", "Canvas/BtnReplay"}});
  EXPECT_EQ(answer["clicked"], true);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(host.engine().frameCount(), frame + 2);
  const Pointer& p = host.engine().System<Pointer>();
  // The canvas centre is (540, 960) and the button is anchored 400 below it, so its centre is at y
  // = 960 - 400 = 560.
  EXPECT_EQ(p.position(), (Vec2{540, 560}));
  EXPECT_TRUE(p.upThisFrame());
  host.StepFrames(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PresentCommandsTest, TapRefusesHiddenAndNonInteractableButtonsWithoutRunningFrames) {
  const std::int64_t frame = host.engine().frameCount();
  // The wildcard passes over the hidden button and reports an unknown path, while the full path
  // finds it and reports that it is inactive.
  EXPECT_EQ(ErrorOf({{"cmd", "tap"}, {"path", "*/BtnContinue"}}), "unknown object path: */BtnContinue");
  EXPECT_EQ(ErrorOf({{"cmd", "tap"}, {"path", "Canvas/PanelLose/BtnContinue"}}),
            "object not active: Canvas/PanelLose/BtnContinue");
  EXPECT_EQ(ErrorOf({{"cmd", "tap"}, {"path", "Canvas"}}), "not a button: Canvas");
  button->interactable = false;
  EXPECT_EQ(ErrorOf({{"cmd", "tap"}, {"path", "Canvas/BtnReplay"}}),
            "button not interactable: Canvas/BtnReplay");
  EXPECT_EQ(host.engine().frameCount(), frame);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PresentCommandsTest, TapOnACoveredButtonReachesWhatIsInFront) {
  host.engine().Find("Canvas/PanelLose")->SetActive(true);
  // A covered button is not refused: the press is made at (540, 560) and lands on the panel's
  // image. BtnContinue spans y 900 to 1020, so it is not hit either and the count stays at 0.
  EXPECT_EQ(Run({{"cmd", "tap"}, {"path", "Canvas/BtnReplay"}})["clicked"], false);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Run({{"cmd", "tap"}, {"path", "*/BtnContinue"}})["clicked"], true);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PresentCommandsTest, PointerTakesWorldOrScreenCoordinates) {
  // The top left corner of the view: x = (-4.5 + 4.5) / 9 * 1080 = 0 and y = (8 + 8) / 16 * 1920 =
  // 1920.
  Run({{"cmd", "pointer"}, {"phase", "down"}, {"x", -4.5}, {"y", 8}});
  host.StepFrames(1);
  const Pointer& p = host.engine().System<Pointer>();
  EXPECT_TRUE(p.downThisFrame());
  EXPECT_NEAR(p.position().x, 0, 1e-3f);
  EXPECT_NEAR(p.position().y, 1920, 1e-3f);

  // Screen coordinates skip the camera conversion, so the position can be compared exactly.
  Run({{"cmd", "pointer"}, {"phase", "move"}, {"x", 100}, {"y", 200}, {"space", "screen"}});
  host.StepFrames(1);
  EXPECT_TRUE(p.held());
  EXPECT_EQ(p.position(), (Vec2{100, 200}));

  EXPECT_NE(ErrorOf({{"cmd", "pointer"}, {"phase", "hover"}, {"x", 0}, {"y", 0}}).find("phase"),
            std::string::npos);
  EXPECT_NE(ErrorOf({{"cmd", "pointer"}, {"phase", "up"}, {"y", 0}}).find("'x'"), std::string::npos);
  // World coordinates need an active main camera. The refused "up" must not release the finger,
  // which the last check confirms one frame later.
  host.engine().Find("Main Camera")->SetActive(false);
  EXPECT_EQ(ErrorOf({{"cmd", "pointer"}, {"phase", "up"}, {"x", 0}, {"y", 0}}),
            "no main camera to convert world coordinates");
  host.StepFrames(1);
  EXPECT_TRUE(p.held());  // refused commands change nothing
}

}  // namespace
}  // namespace zv
