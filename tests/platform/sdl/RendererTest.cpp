// What the renderer makes of the engine's generic pieces, on a small scene of its own: the
// world through the main camera and its shake, sprites in sorting order, pictures with tint,
// shape and fill amount, a button's pressed look, and a scroll view's clipping.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include <SDL_ttf.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/FontSize.h"
#include "platform/present/Canvas.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "platform/present/ScrollRect.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlTestSupport.h"
#include "support/ScratchFolder.h"

namespace zv {
namespace {

using namespace sdltest;

// Draws a small scene in a hidden window and checks single pixels of the resulting picture. The
// fixture registers BuildScene with the host's launcher and steps one frame; the tests then find
// their points with RectOf or WorldToScreen, read them from Shot and compare them with Near.
// Pointer input needs a further StepFrames before its effect is drawn, while a moved camera or a
// changed component shows in the next Shot. The tests after the fixture's own need no window: they
// ask for picture shapes and look up the game font's files.
constexpr Color kSky{0.1f, 0.2f, 0.3f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
// The three channels differ, so a wrong tint or blend of the button shows in more than one of
// them.
constexpr Color kFace{0.2f, 0.4f, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};

SceneObject& Element(Engine& e, SceneObject& parent, const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
  SceneObject& o = e.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  // With both anchors and the pivot equal, the offset runs from a point of the parent to the same
  // point of the element: {0, 1} with {40, -40} puts the top-left corner 40 units in from the
  // parent's top-left corner.
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = offset;
  rt.sizeDelta = size;
  return o;
}

Image& AddPicture(SceneObject& o, const char* sprite, Color c) {
  auto& img = o.AddComponent<Image>();
  // The name picks the shape: an empty one gives a plain rectangle, "card" the rounded one set in
  // the fixture.
  img.sprite = sprite;
  img.color = c;
  return img;
}

// A camera, two overlapping discs, and an interface laid out for 1080 × 1920.
void BuildScene(Engine& e) {
  SceneObject& cam = e.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainTag);
  cam.transform().SetPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 8;
  camera.backgroundColor = kSky;
  // Drawn in sorting order, not creation order: the green disc lies over the red one.
  for (auto [name, x, colour, order] :
       {std::tuple{"Over", 0.5f, kGreen, 2}, std::tuple{"Under", -0.5f, kRed, 1}}) {
    SceneObject& o = e.CreateObject(name);
    o.transform().SetPosition({x, 0, 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    // With centres at 0.5 and -0.5 and a radius of 1, the discs share x from -0.5 to 0.5, and only
    // the red one reaches left of that.
    s.radius = 1;
    s.color = colour;
    s.sortingOrder = order;
  }

  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};
  canvas.AddComponent<RectTransform>();
  e.CreateObject("EventSystem").AddComponent<EventSystem>();

  auto& bar = AddPicture(Element(e, canvas, "Bar", {0, 1}, {40, -40}, {400, 100}), "", kRed);
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.5f);
  AddPicture(Element(e, canvas, "Tinted", {1, 1}, {-40, -40}, {200, 200}), "card",
             kGreen * Color(0.5f, 0.5f, 0.5f, 1));
  SceneObject& button = Element(e, canvas, "Btn", {0.5f, 0}, {0, 300}, {400, 150});
  AddPicture(button, "", kFace);
  button.AddComponent<Button>();

  SceneObject& view = Element(e, canvas, "Scroll", {0.5f, 0.5f}, {0, 300}, {400, 200});
  AddPicture(view, "", kSky).raycastTarget = false;
  auto& scroll = view.AddComponent<ScrollRect>();
  // Four times as tall as the view and hung from its top edge, so 600 units can be scrolled.
  SceneObject& content = Element(e, view, "Content", {0.5f, 1}, {0, 0}, {400, 800});
  AddPicture(content, "", kYellow);
  scroll.content = content.GetComponent<RectTransform>();
}

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    // The drivers have to be chosen before the host starts SDL.
    UseOffscreenDrivers();
    Log::SetEcho(false);
    WindowOptions options;
    options.hidden = true;
    options.fixedFrames = true;
    options.sound = false;
    const std::string data = folder.path();
    // The folder's path is captured by value because the launcher moves into the host and outlives
    // this constructor's locals.
    AppLauncher launcher{[data] {
                           EngineConfig config;
                           config.app.dataDir = data;
                           return std::make_unique<Engine>(config);
                         },
                         [](Engine& e) {
                           e.RegisterScene("Test", &BuildScene);
                           e.LoadScene("Test");
                         }};
    host = std::make_unique<SdlHost>(std::move(launcher), options);
    // Set before the first frame is stepped; the scene's "Tinted" picture uses this name.
    host->renderer().SetPictureShape("card", SceneRenderer::PictureShape::RoundedRect);
    host->StepFrames(1);
  }
  ~RendererTest() override {
    // The host goes while the log is still quiet and its data folder still exists.
    host.reset();
    Log::SetEcho(true);
  }

  // Goes through PNG and back, so the tests see what a caller of the host's Picture gets. A failed
  // picture is recorded with its error but does not end the test by itself.
  Picture Shot() {
    std::string png, error;
    EXPECT_TRUE(host->Picture(png, error)) << error;
    return Picture::FromPng(png);
  }
  // The path must name an existing object with a RectTransform, as neither lookup is checked. The
  // rectangle is in screen pixels with y upwards, so yMax is the top edge.
  Rect RectOf(const char* path) {
    return host->engine().Find(path)->GetComponent<RectTransform>()->ScreenRect();
  }
  // Asks the camera afresh at each call, so the same world point gives a new pixel once the camera
  // has moved.
  Vec2 WorldToScreen(Vec3 p) { return Camera::Main()->WorldToScreenPoint(p).xy(); }

  testing::ScratchFolder folder;
  std::unique_ptr<SdlHost> host;
};

TEST_F(RendererTest, TheWorldIsSeenThroughTheMainCameraInSortingOrderAndFollowsItsShake) {
  Picture shot = Shot();
  EXPECT_TRUE(Near(shot.At({5, 480}), Rgb(kSky)));
  // x = 0.2 lies inside both discs, so green here shows that the higher sorting order is drawn
  // last; x = -1.2 below lies in the red disc alone.
  EXPECT_TRUE(Near(shot.At(WorldToScreen({0.2f, 0, 0})), Rgb(kGreen)))
      << Show(shot.At(WorldToScreen({0.2f, 0, 0})));
  EXPECT_TRUE(Near(shot.At(WorldToScreen({-1.2f, 0, 0})), Rgb(kRed)));
  const Vec2 before = WorldToScreen({-1.2f, 0, 0});
  // The camera moves (a shake would): the world moves the other way on screen.
  host->engine().Find("Main Camera")->transform().SetPosition({-2, 0, -10});
  shot = Shot();
  // With the camera 2 units to the left, the old pixel now shows world x = -3.2, beyond the red
  // disc's edge at -1.5.
  EXPECT_TRUE(Near(shot.At(before), Rgb(kSky))) << Show(shot.At(before));
  EXPECT_TRUE(Near(shot.At(WorldToScreen({-1.2f, 0, 0})), Rgb(kRed)));
}

TEST_F(RendererTest, PicturesShowTheirTintShapeAndFillAmount) {
  const Picture shot = Shot();
  const Rect bar = RectOf("Canvas/Bar");
  // The bar is filled to one half, so a quarter of the way along is red and three quarters along
  // shows the background.
  EXPECT_TRUE(Near(shot.At({bar.x + bar.width * 0.25f, bar.center().y}), Rgb(kRed)));
  EXPECT_TRUE(Near(shot.At({bar.x + bar.width * 0.75f, bar.center().y}), Rgb(kSky)))
      << "half the bar is not filled";
  const Rect card = RectOf("Canvas/Tinted");
  // Green times a tint of 0.5 is 127.5 of 255, which rounds to 128.
  EXPECT_TRUE(Near(shot.At(card.center()), {0, 128, 0}));
  // Half a pixel in from the top-left corner, inside the rectangle but outside its rounded
  // outline.
  EXPECT_TRUE(Near(shot.At({card.x + 0.5f, card.yMax() - 0.5f}), Rgb(kSky))) << "the corner is rounded off";
}

TEST_F(RendererTest, AButtonLooksPressedWhileThePointerHoldsItDown) {
  const Rect button = RectOf("Canvas/Btn");
  Pointer& pointer = host->engine().System<Pointer>();
  pointer.SetRaw(PointerPhase::Down, button.center());
  host->StepFrames(1);
  // The pressed look multiplies the face by 0.78 and leaves alpha alone: blue falls from 1 to
  // 0.78.
  const Color pressed = kFace * Color(0.78f, 0.78f, 0.78f, 1);
  EXPECT_TRUE(Near(Shot().At(button.center()), Rgb(pressed))) << Show(Shot().At(button.center()));
  // Slid off the button, it looks released though still held.
  pointer.SetRaw(PointerPhase::Move, {button.center().x, button.yMax() + 40});
  host->StepFrames(1);
  EXPECT_TRUE(Near(Shot().At(button.center()), Rgb(kFace)));
  // Let go before the button is switched off, so the faded colour below is not mixed with a press.
  pointer.SetRaw(PointerPhase::Up, {button.center().x, button.yMax() + 40});
  host->StepFrames(1);
  host->engine().Find("Canvas/Btn")->GetComponent<Button>()->interactable = false;
  const Color faded = kFace * Color(0.78f, 0.78f, 0.78f, 0.5f);
  // At alpha 0.5 the faded face covers half of the sky behind it: blue is 0.78 × 0.5 + 0.3 × 0.5 =
  // 0.54.
  const Color expected{faded.r * 0.5f + kSky.r * 0.5f, faded.g * 0.5f + kSky.g * 0.5f,
                       faded.b * 0.5f + kSky.b * 0.5f};
  EXPECT_TRUE(Near(Shot().At(button.center()), Rgb(expected))) << Show(Shot().At(button.center()));
}

TEST_F(RendererTest, AScrollViewClipsItsContentToItsRectangle) {
  // Halfway through the 600 units of scrolling, 300 units of content lie beyond the view at the
  // top and 300 at the bottom.
  host->engine().Find("Canvas/Scroll")->GetComponent<ScrollRect>()->SetVerticalNormalizedPosition(0.5f);
  const Picture shot = Shot();
  const Rect view = RectOf("Canvas/Scroll");
  const Rect content = RectOf("Canvas/Scroll/Content");
  // Without content reaching well past both edges, the checks 10 pixels outside the view would
  // pass even with no clipping.
  ASSERT_GT(content.yMax(), view.yMax() + 20);
  ASSERT_LT(content.y, view.y - 20);
  EXPECT_TRUE(Near(shot.At(view.center()), Rgb(kYellow)));
  EXPECT_TRUE(Near(shot.At({view.center().x, view.yMax() + 10}), Rgb(kSky)))
      << "content above the view shows";
  EXPECT_TRUE(Near(shot.At({view.center().x, view.y - 10}), Rgb(kSky))) << "content below the view shows";
}

TEST(PictureShapeTest, TheLongestMatchingPrefixDecidesAndEverythingElseIsARectangle) {
  // Choosing a shape needs neither an SDL renderer nor fonts, so the test passes none.
  SceneRenderer renderer(nullptr, std::nullopt);
  renderer.SetPictureShape("ball", SceneRenderer::PictureShape::Circle);
  renderer.SetPictureShape("ballot", SceneRenderer::PictureShape::RoundedRect);
  EXPECT_EQ(renderer.ShapeOf("ball64"), SceneRenderer::PictureShape::Circle);
  // "ballots" begins with both names and the longer one wins; "ball64" above matches only the
  // shorter.
  EXPECT_EQ(renderer.ShapeOf("ballots"), SceneRenderer::PictureShape::RoundedRect);
  EXPECT_EQ(renderer.ShapeOf("dim"), SceneRenderer::PictureShape::Rect);
  EXPECT_EQ(renderer.ShapeOf(""), SceneRenderer::PictureShape::Rect);
}

TEST(FontLocatorTest, FindsTheGameFontsFilesAndNothingForAFamilyThatIsNotInstalled) {
  const auto files = FontLocator::Find(FontLocator::kFamily);
  ASSERT_TRUE(files) << "install " << FontLocator::kPackage;
  EXPECT_TRUE(std::filesystem::exists(files->regular));
  EXPECT_TRUE(std::filesystem::exists(files->bold));
  // Two different files, so bold text does not fall back on the regular face.
  EXPECT_NE(files->regular, files->bold);
  EXPECT_FALSE(FontLocator::Find("No Such Family Zelvora"));
}

// The driver reports a label's em size from its line height through kLineHeightPerEm; the
// window draws with the font's own line, so the two must be the same font's.
TEST(FontLocatorTest, TheGameFontsLineIsTheLineHeightPerEmTheDriverAssumes) {
  const auto files = FontLocator::Find(FontLocator::kFamily);
  ASSERT_TRUE(files);
  // No host runs in this test, so it starts and quits SDL_ttf itself, closing each font before the
  // quit.
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  constexpr int kPoints = 100;
  for (const std::string& file : {files->regular, files->bold}) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), kPoints);
    ASSERT_NE(font, nullptr) << file;
    // The height comes in whole pixels, so at size 100 one pixel is 0.01 of an em and the
    // tolerance allows for two.
    EXPECT_NEAR(static_cast<float>(TTF_FontHeight(font)) / kPoints, kLineHeightPerEm, 0.02f) << file;
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

}  // namespace
}  // namespace zv
