// Where the buttons are, read through the driver as a test from outside would: at the window's
// size and phone shapes no active button lies over the field, the side buttons are big enough
// for a finger on a 390-px-wide phone, no panel's button is under the MRec, and an open panel
// or the result list takes the presses meant for the controls beneath it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/Screen.h"
#include "support/DriverFixture.h"
#include "support/Layout.h"
#include "ui/Panels.h"

namespace zv::testing {
namespace {

// One row of the suite's table. `safe` is x, y, width, height in screen pixels with y growing
// upwards, so {0, 102, 1170, 2289} on a 2532-px-tall screen ends at 2391 and leaves 141 px free at
// the top.
struct ScreenCase {
  const char* what;
  int width, height;
  Rect safe;  // empty: the whole screen
};

// Expects the driver's four numbers in the order x, y, width, height.
Box BoxOf(const CommandAnswer& a) { return {a[0], a[1], a[2], a[3]}; }

std::string Describe(const Box& b) {
  return "[" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + ", " +
         std::to_string(b.h) + "]";
}

const char* const kSideButtons[] = {"Canvas/RankMenu/BtnRank",         "Canvas/PanelGameplay/BtnOffUI",
                                    "Canvas/PanelGameplay/BtnSetting", "Canvas/PanelGameplay/BtnTutorial",
                                    "Canvas/PanelGameplay/BtnGemNext", "Canvas/PanelGameplay/BtnRung"};

class ButtonPlacementTest : public DriverFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  ButtonPlacementTest() : DriverFixture(OnScreen(GetParam().width, GetParam().height)) {
    if (GetParam().safe.width > 0) host_->engine().System<Screen>().SetSafeArea(GetParam().safe);
    Send(R"({"cmd":"seconds","s":4})");
  }

  // The path goes into the JSON unescaped, so it must hold no quotes or backslashes. An object
  // without a rectangle records a failure and yields an all-zero box, letting the test go on.
  Box RectOf(const std::string& path) {
    const CommandAnswer a = Send(R"({"cmd":"object","path":")" + path + R"("})");
    EXPECT_TRUE(a.contains("rect")) << path;
    return a.contains("rect") ? BoxOf(a["rect"]) : Box{};
  }
  Box Field() { return BoxOf(Send(R"({"cmd":"scene"})")["field"]); }

  // The paths of the active buttons under `root`, as the driver names them.
  static void ActiveButtons(const SceneObject& o, const std::string& path, std::vector<std::string>& out) {
    // An inactive object ends the walk for its whole subtree, as nothing below it can be active
    // either.
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<Button>()) out.push_back(path);
    for (const ObjectRef& child : o.children())
      if (const SceneObject* c = child.get()) ActiveButtons(*c, path + "/" + c->name(), out);
  }
  std::vector<std::string> ActiveButtonsUnder(const std::string& path) {
    std::vector<std::string> paths;
    // A missing root gives an empty list, not a failure, so callers must check that they found the
    // buttons they expect.
    if (const SceneObject* root = host_->engine().Find(path)) ActiveButtons(*root, path, paths);
    return paths;
  }

  // CSS pixels per screen pixel, were the game's view 390 CSS px wide.
  float Css() { return 390.0f / static_cast<float>(Send(R"({"cmd":"scene"})")["screen"][0].get<float>()); }
};

TEST_P(ButtonPlacementTest, NoActiveButtonLiesOverTheFieldAndTheSideButtonsFitAFinger) {
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  const Box field = Field();
  const std::vector<std::string> buttons = ActiveButtonsUnder("Canvas");
  // The overlap loop below sees only active buttons, so a side button that vanished would pass it
  // unnoticed without this check.
  for (const char* side : kSideButtons)
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), side), buttons.end()) << side << " is shown";
  for (const std::string& path : buttons) {
    const Box r = RectOf(path);
    EXPECT_FALSE(r.Overlaps(field)) << path << " " << Describe(r) << " over the field " << Describe(field);
  }
  const float css = Css();
  const int height = GetParam().height;
  const Rect safe =
      GetParam().safe.width > 0 ? GetParam().safe : Rect{0, 0, float(GetParam().width), float(height)};
  // Each side button is compared with those before it, which covers every pair once.
  std::vector<Box> seen;
  for (const char* side : kSideButtons) {
    const Box r = RectOf(side);
    EXPECT_GE(r.w * css, 44) << side << " is " << r.w * css << " CSS px wide";
    EXPECT_GE(r.h * css, 44) << side << " is " << r.h * css << " CSS px tall";
    EXPECT_GE(r.x, safe.xMin()) << side;
    EXPECT_LE(r.x + r.w, safe.xMax()) << side;
    EXPECT_LE(r.y + r.h, safe.yMax()) << side << " under the notch";
    for (const Box& other : seen) EXPECT_FALSE(r.Overlaps(other)) << side << " overlaps a neighbour";
    seen.push_back(r);
  }
}

TEST_P(ButtonPlacementTest, NoPanelButtonIsUnderItsAd) {
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  Engine& e = host_->engine();
  // Each overlay and the ad shown with it: the panels take the MRec's place, the result list keeps the
  // banner.
  for (const PanelRow& row : kPanels) {
    const std::string panel(row.name), adName(row.ad);
    SCOPED_TRACE(panel);
    SceneObject* root = e.Find("Canvas/" + panel);
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    // Every face of the panel, the hidden ones too (the switches' two faces, the offers).
    const std::vector<SceneObject*> hidden = ShowHidden(*root);
    Send(R"({"cmd":"frames","n":1})");
    const std::string adPath = std::string("AdsManager/AdsCanvas/") + adName;
    SceneObject* view = e.Find(adPath);
    ASSERT_NE(view, nullptr);
    const bool adShown = view->activeSelf();
    view->SetActive(true);
    const Box ad = RectOf(adPath + "/Frame");
    const std::vector<std::string> buttons = ActiveButtonsUnder(std::string("Canvas/") + panel);
    EXPECT_FALSE(buttons.empty());
    for (const std::string& path : buttons) {
      const Box r = RectOf(path);
      EXPECT_FALSE(r.Overlaps(ad)) << path << " " << Describe(r) << " under the " << adName << " "
                                   << Describe(ad);
      EXPECT_GE(r.y, 0) << path << " below the screen";
      EXPECT_LE(r.y + r.h, GetParam().height) << path << " above the screen";
    }
    view->SetActive(adShown);
    for (SceneObject* o : hidden) o->SetActive(false);
    root->SetActive(false);
    Send(R"({"cmd":"frames","n":1})");
  }
}

TEST_P(ButtonPlacementTest, AnOpenPanelOrTheResultListCoversTheSideButtons) {
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  Engine& e = host_->engine();
  for (const char* panel : {"PanelSetting", "PanelLose", "PaneLeaderBoard"}) {
    SCOPED_TRACE(panel);
    e.Find(std::string("Canvas/") + panel)->SetActive(true);
    Send(R"({"cmd":"frames","n":1})");
    for (const char* side : kSideButtons) {
      // Aims at the button's centre in screen pixels: x 10 and w 100 press at 60.
      const Box r = RectOf(side);
      const std::string x = std::to_string(r.x + r.w / 2), y = std::to_string(r.y + r.h / 2);
      Send(R"({"cmd":"pointer","phase":"down","space":"screen","x":)" + x + R"(,"y":)" + y + "}");
      Send(R"({"cmd":"frames","n":2})");
      Send(R"({"cmd":"pointer","phase":"up","space":"screen","x":)" + x + R"(,"y":)" + y + "}");
      Send(R"({"cmd":"frames","n":2})");
      const CommandAnswer clicked = Send(R"({"cmd":"scene"})")["clicked"];
      // No click at all passes, and so does a click on something else, such as the panel's own
      // button; only the side button's path fails.
      if (!clicked.is_null()) {
        EXPECT_NE(clicked.get<std::string>(), side) << "pressed through the " << panel;
      }
    }
    e.Find(std::string("Canvas/") + panel)->SetActive(false);
    Send(R"({"cmd":"frames","n":1})");
  }
}

// The last argument names each case after `what`, which must therefore be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Screens, ButtonPlacementTest,
                         ::testing::Values(ScreenCase{"window", 540, 960, {}},
                                           ScreenCase{"reference", 1080, 1920, {}},
                                           ScreenCase{"phone390", 1170, 2532, {}},
                                           ScreenCase{"phone390notched", 1170, 2532, {0, 102, 1170, 2289}},
                                           ScreenCase{"tall", 1080, 2400, {}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zv::testing
