// Canvas scaling and rectangles resolved to screen pixels.
#include <cmath>

#include "InterfaceFixture.h"
#include "platform/present/ScrollRect.h"
#include "platform/present/Screen.h"

namespace zv {
namespace {

// Follows sizes from canvas units to screen pixels. CanvasScaler turns the screen size into a
// scale factor, RectTransform resolves anchors, pivot, offsets and parent scale with it, and
// ScrollRect places its content through the anchored position. Apart from the scaler and image
// tests, the cases use the fixture's canvas, with y growing upwards. A last test covers the range
// of an image's fill amount.
TEST(CanvasScalerTest, MatchBlendsWidthAndHeightRatios) {
  Engine engine;
  CanvasScaler& scaler = engine.CreateObject("Canvas").AddComponent<CanvasScaler>();
  scaler.referenceResolution = {720, 1280};
  // Match 0 takes the width ratio, 1080 / 720 = 1.5, and match 1 the height ratio, 2340 / 1280 =
  // 1.828. Halfway is their geometric mean, about 1.656, not the arithmetic one.
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {1080, 1920, 0, 1.5f},
      {1080, 1920, 1, 1.5f},
      {1080, 2340, 0, 1.5f},
      {1080, 2340, 1, 2340.0f / 1280.0f},
      {1080, 2340, 0.5f, std::sqrt(1.5f * 2340.0f / 1280.0f)},
  };
  for (const Case& c : cases) {
    engine.System<Screen>().SetSize(c.w, c.h);
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.scaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
  }
}

class LayoutTest : public InterfaceFixture {};

TEST_F(LayoutTest, AnchorsPivotAndOffsetsResolveToScreenPixels) {
  // Wanted rectangles are lower left corner, width and height in pixels. For the top-left case the
  // anchor is (0, 1920) and the offset (20, -30) * 1.5 = (30, -45), so the top edge is at 1875 and
  // the bottom 150 lower, at 1725. Where anchors stretch, the size is added to the anchored span:
  // 1080 - 40 * 1.5 = 1020.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect want;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {465, 885, 150, 150}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {30, 1725, 300, 150}},
      {"bottom stretch", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80}, {30, 15, 1020, 120}},
      {"full screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
  };
  for (const Case& c : cases) {
    RectTransform& rt = Element(c.name, nullptr, c.position, c.size);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    SCOPED_TRACE(c.name);
    ExpectRect(rt.ScreenRect(), c.want);
  }
}

TEST_F(LayoutTest, ChildrenResolveInTheirParentAndFollowItsScale) {
  RectTransform& panel = Element("Panel", nullptr, {}, {});
  panel.Stretch();
  panel.SetOffsets({10, 20}, {-10, -20});  // 15 / 30 screen pixels in from each edge
  ExpectRect(panel.ScreenRect(), {15, 30, 1050, 1860});
  EXPECT_EQ(panel.offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(panel.offsetMax(), (Vec2{-10, -20}));

  RectTransform& corner = Element("Corner", &panel.object(), {}, {100, 100});
  // With anchors and pivot at (1, 1) the box ends at the panel's upper right corner, (1065, 1890);
  // 150 pixels back from it is (915, 1740).
  corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
  ExpectRect(corner.ScreenRect(), {915, 1740, 150, 150});

  // Half scale about the panel's centre (540, 960) pulls the corner in with it.
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // Distances from the centre halve: 540 + (915 - 540) / 2 = 727.5 and 960 + (1740 - 960) / 2 =
  // 1350.
  ExpectRect(corner.ScreenRect(), {727.5f, 1350, 75, 75});
}

TEST_F(LayoutTest, SafeAreaAnchorsFitTheSafeRectangle) {
  engine.System<Screen>().SetSize(1080, 2340);
  engine.System<Screen>().SetSafeArea({0, 100, 1080, 2140});
  const Rect safe = engine.System<Screen>().safeArea();
  RectTransform& panel = Element("SafePanel", nullptr, {}, {});
  // Dividing by the screen size turns pixels into anchor fractions. The size and offsets are zero,
  // so the canvas scale plays no part in the result.
  panel.Stretch({safe.x / 1080, safe.y / 2340}, {safe.xMax() / 1080, safe.yMax() / 2340});
  ExpectRect(panel.ScreenRect(), {0, 100, 1080, 2140});
}

TEST_F(LayoutTest, ScrollPositionsPlaceTheContentInTheViewport) {
  RectTransform& view = Element("Scroll View", nullptr, {}, {400, 400});       // 600 px tall, y 660..1260
  RectTransform& content = Element("Content", &view.object(), {}, {0, 1200});  // 1800 px tall
  // The content hangs from the viewport's top edge by its own top edge and stretches to the same
  // width, which leaves it no room to scroll sideways.
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  ScrollRect& scroll = view.object().AddComponent<ScrollRect>();
  scroll.content = &content;

  scroll.SetVerticalNormalizedPosition(1);  // top edges together
  EXPECT_NEAR(content.ScreenRect().yMax(), 1260, 1e-3f);
  scroll.SetVerticalNormalizedPosition(0);  // bottom edges together
  EXPECT_NEAR(content.ScreenRect().yMin(), 660, 1e-3f);
  // The content is 1200 pixels taller than the view, so halfway moves it up 600: it spans 60 to
  // 1860, centred on 960.
  scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content.ScreenRect().center().y, 960, 1e-3f);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.5f);

  // Content as wide as the viewport cannot scroll sideways; the value is still kept.
  const Vec2 before = content.anchoredPosition;
  scroll.SetHorizontalNormalizedPosition(0.5f);
  EXPECT_EQ(content.anchoredPosition, before);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.5f);
}

TEST(ImageTest, FillAmountStaysWithinZeroAndOne) {
  Engine engine;
  Image& image = engine.CreateObject("Bar").AddComponent<Image>();
  // NaN fails every ordered comparison, so it has its own row: it must come out as 0, not pass
  // through the clamp.
  struct Case {
    float in, out;
  } cases[] = {{0.25f, 0.25f}, {-1, 0}, {1.5f, 1}, {NAN, 0}};
  for (const Case& c : cases) {
    image.SetFillAmount(c.in);
    EXPECT_EQ(image.fillAmount(), c.out) << c.in;
  }
}

}  // namespace
}  // namespace zv
