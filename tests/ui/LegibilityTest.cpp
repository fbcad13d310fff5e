// Text a player can read and buttons a finger can hit on the smallest phone we lay out for,
// read through the driver as a test from outside would: every label's `font_px` and every
// button's rectangle on a 360-CSS-px-wide phone at two pixel ratios (720 × 1280 at 2×,
// 1080 × 2340 at 3×). Also the two placements that small sizes made tight: the "New best!"
// badge clear of the lose panel's buttons, and the tutorial's pictures inside their card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"
#include "support/DriverFixture.h"
#include "support/Layout.h"
#include "ui/Panels.h"

namespace zv::testing {
namespace {

struct Phone {
  const char* what;
  int width, height;
  float ratio;  // screen pixels per CSS px
};

constexpr float kMinFontCss = 12, kMinTargetCss = 44, kMinGapCss = 8;

class LegibilityTest : public DriverFixture, public ::testing::WithParamInterface<Phone> {
 protected:
  // No app-open ad: game time runs, so pop-in animations end at their size.
  LegibilityTest() : DriverFixture(OnScreen(GetParam().width, GetParam().height)) {
    Send(R"({"cmd":"ads","network":"second","unit":"appopen","action":"nofill"})");
    Send(R"({"cmd":"seconds","s":4})");
  }

  CommandAnswer Object(const std::string& path) {
    return Send(R"({"cmd":"object","path":")" + path + R"("})");
  }
  Box RectOf(const std::string& path) {
    const CommandAnswer a = Object(path);
    EXPECT_TRUE(a.contains("rect")) << path;
    if (!a.contains("rect")) return {};
    const float css = 1 / GetParam().ratio;
    return {a["rect"][0].get<float>() * css, a["rect"][1].get<float>() * css, a["rect"][2].get<float>() * css,
            a["rect"][3].get<float>() * css};
  }

  // Paths of the active objects under `root` that show a label, and of its active buttons.
  void Collect(const SceneObject& o, std::vector<std::string>& labels, std::vector<std::string>& buttons) {
    if (!o.activeInHierarchy()) return;
    const Text* text = o.GetComponent<Text>();
    if (text && text->enabled() && !text->text.empty()) labels.push_back(PathOf(o));
    const auto* sprite = o.GetComponent<SpriteRenderer>();
    if (sprite && sprite->enabled() && !sprite->label.empty()) labels.push_back(PathOf(o));
    if (o.GetComponent<Button>()) buttons.push_back(PathOf(o));
    for (const ObjectRef& child : o.children())
      if (const SceneObject* c = child.get()) Collect(*c, labels, buttons);
  }

  void ExpectReadable(const std::vector<std::string>& labels) {
    for (const std::string& path : labels) {
      const CommandAnswer a = Object(path);
      ASSERT_TRUE(a.contains("font_px")) << path;
      EXPECT_GE(a["font_px"].get<float>() / GetParam().ratio, kMinFontCss)
          << path << " \"" << a.value("text", "") << "\"";
    }
  }
  // Each button a finger's size, and apart from every other one shown with it.
  void ExpectTouchable(const std::vector<std::string>& buttons) {
    std::vector<Box> boxes;
    for (const std::string& path : buttons) {
      const Box r = RectOf(path);
      EXPECT_GE(r.w, kMinTargetCss) << path << " is " << r.w << " CSS px wide";
      EXPECT_GE(r.h, kMinTargetCss) << path << " is " << r.h << " CSS px tall";
      for (std::size_t i = 0; i < boxes.size(); ++i)
        EXPECT_GE(r.GapTo(boxes[i]), kMinGapCss - 0.5f) << path << " and " << buttons[i];
      boxes.push_back(r);
    }
  }
  // Opens `panel` with every face it may show (both faces of a switch, every milestone picture)
  // for the labels; the buttons are those a player sees at once, so a switch's two faces count once.
  void CheckPanel(const std::string& panel) {
    SceneObject* root = host_->engine().Find("Canvas/" + panel);
    ASSERT_NE(root, nullptr) << panel;
    root->SetActive(true);
    Send(R"({"cmd":"frames","n":1})");
    std::vector<std::string> labels, buttons;
    Collect(*root, labels, buttons);
    ExpectTouchable(buttons);
    const std::vector<SceneObject*> hidden = ShowHidden(*root);
    Send(R"({"cmd":"seconds","s":1})");  // past every pop-in
    labels.clear();
    buttons.clear();
    Collect(*root, labels, buttons);
    ExpectReadable(labels);
    for (const std::string& path : buttons) {
      const Box r = RectOf(path);
      EXPECT_GE(std::min(r.w, r.h), kMinTargetCss) << path;
    }
    for (SceneObject* o : hidden) o->SetActive(false);
    root->SetActive(false);
    Send(R"({"cmd":"frames","n":1})");
  }
};

TEST_P(LegibilityTest, TheControlsAndTheScoreBandReadAndFitAFinger) {
  ASSERT_EQ(Send(R"({"cmd":"scene"})")["name"], "MainGame");
  std::vector<std::string> labels, buttons;
  for (const char* root : {"Canvas/Hud", "Canvas/PanelGameplay", "Canvas/RankMenu"})
    Collect(*host_->engine().Find(root), labels, buttons);
  EXPECT_GE(labels.size(), 8u) << "score, best, the next ball and six captions";
  ExpectReadable(labels);
  EXPECT_EQ(buttons.size(), 6u);
  ExpectTouchable(buttons);
}

TEST_P(LegibilityTest, EveryPanelReadsAndItsButtonsFitAFinger) {
  // Every overlay of the play scene, opened on its own.
  for (const PanelRow& row : kPanels) {
    SCOPED_TRACE(row.name);
    CheckPanel(std::string(row.name));
  }
}

TEST_P(LegibilityTest, TheRankPopupReadsAndItsCloseFitsAFinger) {
  Send(R"({"cmd":"tap","path":"*/BtnRank"})");
  Send(R"({"cmd":"seconds","s":3})");
  const SceneObject* popup = nullptr;
  host_->engine().ForEachObject([&](SceneObject& o) {
    if (!popup && !o.isTemplate() && o.activeInHierarchy() && o.name() == "Popup_Custom") popup = &o;
  });
  ASSERT_NE(popup, nullptr) << "the rank popup is shown";
  std::vector<std::string> labels, buttons;
  Collect(*popup, labels, buttons);
  EXPECT_FALSE(labels.empty());
  // The template has the same paths: name the shown copy.
  for (auto* paths : {&labels, &buttons})
    for (std::string& path : *paths) path = "*/" + path;
  ExpectReadable(labels);
  EXPECT_EQ(buttons.size(), 1u);
  ExpectTouchable(buttons);
}

// The numbers of the balls the dropper hands out, on the field.
TEST_P(LegibilityTest, TheNumbersOfTheDroppableBallsRead) {
  int x = -4;
  for (int tier : {2, 4, 8, 16, 32}) {
    Spawn(tier, x, -5);
    x += 2;
  }
  Send(R"({"cmd":"seconds","s":1})");
  std::vector<std::string> labels, buttons;
  Collect(*host_->engine().Find("GameController"), labels, buttons);
  ASSERT_EQ(labels.size(), 5u);
  ExpectReadable(labels);
  // The held ball too.
  labels.clear();
  Collect(*host_->engine().Find("PlayerController"), labels, buttons);
  ASSERT_FALSE(labels.empty());
  ExpectReadable(labels);
}

TEST_P(LegibilityTest, TheNewBestBadgeKeepsClearOfEveryButton) {
  SceneObject* lose = host_->engine().Find("Canvas/PanelLose");
  lose->SetActive(true);
  host_->engine().Find("Canvas/PanelLose/NewBest")->SetActive(true);
  Send(R"({"cmd":"seconds","s":1})");
  std::vector<std::string> labels, buttons, parts;
  Collect(*lose, labels, buttons);
  ASSERT_GE(buttons.size(), 2u);
  const SceneObject* badge = host_->engine().Find("Canvas/PanelLose/NewBest");
  parts.push_back(PathOf(*badge));
  for (const ObjectRef& child : badge->children()) parts.push_back(PathOf(*child.get()));
  for (const std::string& part : parts)
    for (const std::string& button : buttons)
      EXPECT_GE(RectOf(part).GapTo(RectOf(button)), kMinGapCss - 0.5f) << part << " and " << button;
}

TEST_P(LegibilityTest, TheTutorialsPicturesKeepTheirCardsPadding) {
  SceneObject* panel = host_->engine().Find("Canvas/PanelTutorial");
  panel->SetActive(true);
  Send(R"({"cmd":"frames","n":1})");
  const Box card = RectOf("Canvas/PanelTutorial/Card");
  int pictures = 0;
  for (const ObjectRef& step : panel->children()) {
    if (!step.get()->name().starts_with("Step")) continue;
    for (const ObjectRef& part : step.get()->children()) {
      const std::string path = PathOf(*part.get());
      EXPECT_TRUE(RectOf(path).Inside(card, kMinGapCss)) << path;
      ++pictures;
    }
  }
  EXPECT_GE(pictures, 10);
}

INSTANTIATE_TEST_SUITE_P(Phones, LegibilityTest,
                         ::testing::Values(Phone{"at2x", 720, 1280, 2}, Phone{"at3x", 1080, 2340, 3}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zv::testing
