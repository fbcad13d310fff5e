// The field's place on the screen: on every screen shape the walls are the same (the field
// keeps its width, floor and lose line), the camera's rectangle lies inside the safe area,
// above the banner's band and below the top band, which rests on the field; the extra room of
// a tall screen goes above the band, where the game's name shows when it fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/CaneraEffect.h"
#include "game/FieldView.h"
#include "game/GameFixture.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"
#include "scenes/FieldLayout.h"

namespace zv::testing {
namespace {

struct ScreenCase {
  const char* what;
  int width, height;
  Rect safe;
};

class FieldViewTest : public GameFixture, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  FieldViewTest() : GameFixture(1, nullptr) {
    Screen& s = engine->System<Screen>();
    s.SetSize(GetParam().width, GetParam().height);
    s.SetSafeArea(GetParam().safe);
    engine->LoadScene(kMainGameScene);
    Frames(2);
  }
  const Camera& camera() { return *Camera::Main(); }
};

TEST_P(FieldViewTest, TheFieldKeepsItsWallsAndTheCameraStaysClearOfTheBannerBand) {
  const ScreenCase& c = GetParam();
  const CaneraEffect& walls = *engine->FindFirst<CaneraEffect>();
  ASSERT_EQ(walls.colDown->points().size(), 2u);
  const Vec2 bottomLeft = walls.colDown->points()[0], bottomRight = walls.colDown->points()[1];
  // Whole pixels: at most one pixel wider than the field.
  const float pixel = 2 * field::kHalfWidth / camera().pixelRect().width;
  EXPECT_NEAR(bottomLeft.x, -field::kHalfWidth, pixel);
  EXPECT_NEAR(bottomRight.x, field::kHalfWidth, pixel);
  // Never narrower than the field: the dropper's clamp keeps a held ball inside the walls.
  EXPECT_LE(bottomLeft.x, -field::kHalfWidth + 1e-5f);
  EXPECT_GE(bottomRight.x, field::kHalfWidth - 1e-5f);
  EXPECT_NEAR(bottomLeft.y, -field::kCameraSize, 1e-3f);
  EXPECT_EQ(camera().transform().position().x, 0.0f) << "the shake expects the camera at rest at the origin";
  EXPECT_EQ(camera().transform().position().y, 0.0f);

  const Rect view = camera().pixelRect();
  const FieldView& fit = *camera().GetComponent<FieldView>();
  const float scale = engine->Find("Canvas")->GetComponent<CanvasScaler>()->scaleFactor();
  const float band = field::kBannerBand * scale, top = field::kTopBand * scale;
  EXPECT_GE(view.yMin(), c.safe.yMin() + band - 1) << "the banner's band is free";
  EXPECT_GE(view.xMin(), c.safe.xMin());
  EXPECT_LE(view.xMax(), c.safe.xMax());
  EXPECT_LE(view.yMax(), c.safe.yMax());
  // The score band and the button row lie over nothing below the dropper's mark.
  const Vec3 clear = camera().WorldToScreenPoint({0, field::kClearY, 0});
  EXPECT_LE(clear.y, c.safe.yMax() - top + 1) << "the top band is free down to the field";
  // As large as the room allows: the whole safe width, or the whole height the bands leave.
  const float roomH = std::min(c.safe.height - band, (c.safe.height - band - top) / fit.reach);
  const bool tall = c.safe.width / roomH <= field::kAspect;
  // The lower row of buttons sits on the field, its gap above the clear line, whatever the screen.
  const Rect row =
      engine->Find("Canvas/PanelGameplay/BtnTutorial")->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(row.yMin(), clear.y + field::kButtonRowGap * scale, 2) << "the band rests on the field";
  // The name shows in the height left over above the score, only where there is room for it.
  const SceneObject* title = engine->Find("Canvas/Title");
  ASSERT_NE(title, nullptr);
  const float spare = c.safe.yMax() - top - clear.y;
  EXPECT_EQ(title->activeSelf(), spare >= fit.spareMinHeight * scale) << spare;
  if (tall) {
    EXPECT_EQ(view.width, c.safe.width);
    EXPECT_NEAR(view.yMin(), c.safe.yMin() + band, 1) << "on the band: the extra height goes above";
  } else {
    EXPECT_NEAR(view.height, roomH, 2) << "whole pixels: the bands and the height each round";
    EXPECT_NEAR(view.center().x, c.safe.center().x, 1);
  }
  // The banner itself is drawn inside its band.
  SceneObject* banner = engine->Find("AdsManager/AdsCanvas/Banner/Frame");
  if (banner) {
    const Rect b = banner->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(b.yMin(), c.safe.yMin());
    EXPECT_LE(b.yMax(), view.yMin() + 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FieldViewTest,
                         ::testing::Values(ScreenCase{"default", 1080, 1920, {0, 0, 1080, 1920}},
                                           ScreenCase{"notched", 1080, 2340, {0, 100, 1080, 2140}},
                                           ScreenCase{"phone", 1170, 2532, {0, 102, 1170, 2289}},
                                           ScreenCase{"tablet", 1536, 2048, {0, 0, 1536, 2048}},
                                           // A phone on its side: the window and the page hand the
                                           // game a view no wider than 9:16, centred in the screen.
                                           ScreenCase{"landscape", 658, 1170, {0, 0, 658, 1170}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(FieldViewLayoutTest, TallScreensGiveTheWholeWidthAndWideOnesTheWholeHeight) {
  FieldView view;
  view.aspect = 9.0f / 16.0f;
  // 390 × 844 at 3×: the field takes the whole width, the 93 spare pixels go above it.
  EXPECT_EQ(view.Layout(1170, 2532, {0, 0, 1170, 2532}, 173), (Rect{0, 173, 1170, 2080}));
  // 9:16 with a band: the whole height above the band, centred, never narrower than 9:16.
  EXPECT_EQ(view.Layout(1080, 1920, {0, 0, 1080, 1920}, 160), (Rect{45, 160, 990, 1760}));
  EXPECT_EQ(view.Layout(540, 960, {0, 0, 540, 960}, 80), (Rect{22, 80, 495, 880}));
  // A notch and a home bar: inside the safe area.
  EXPECT_EQ(view.Layout(1080, 2340, {0, 100, 1080, 2140}, 160), (Rect{0, 260, 1080, 1920}));
  // A top band over all but the camera's top tenth: a 1170-px-wide camera would be 2080 tall,
  // 1872 of it below the band's 360 px; 1080 × 1920 keeps 1400 px below its 360, so 1555 tall.
  view.reach = 0.9f;
  EXPECT_EQ(view.Layout(1170, 2532, {0, 0, 1170, 2532}, 173, 360), (Rect{0, 173, 1170, 2080}));
  EXPECT_EQ(view.Layout(1080, 1920, {0, 0, 1080, 1920}, 160, 360), (Rect{102, 160, 875, 1555}));
  // Nothing left over: still a rectangle to divide by.
  const Rect tiny = view.Layout(10, 10, {0, 0, 10, 10}, 50);
  EXPECT_GE(tiny.width, 1);
  EXPECT_GE(tiny.height, 1);
}

}  // namespace
}  // namespace zv::testing
