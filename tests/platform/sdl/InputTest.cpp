// The game view's place in the window and the pointer fed from mouse and touch events: what
// reaches the engine's Pointer, and that the letterbox bars receive nothing.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/present/Pointer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/present/Rect.h"
#include "platform/sdl/PointerInput.h"

namespace zv {
namespace {

TEST(LetterboxTest, ViewIsTheWholeWindowButNeverWiderThanNineBySixteen) {
  struct Case {
    int w, h;
    ViewRect view;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},       // the default window: no bars
      {1080, 960, {270, 0, 540, 960}},    // too wide: bars left and right
      {540, 1200, {0, 0, 540, 1200}},     // taller: all view, the game's bands take the rest
      {1000, 1000, {218, 0, 563, 1000}},  // 562.5 rounds up; the odd pixel goes right
      {0, -5, {0, 0, 1, 1}},              // a collapsed window still has a view to divide by
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Letterbox box;
    box.Fit(c.w, c.h);
    EXPECT_EQ(box.view(), c.view);
  }
}

TEST(LetterboxTest, DrawablePixelsMapToScreenPointsWithYUpAndBarsMapToNothing) {
  Letterbox box;
  box.Fit(1080, 960);                                       // view at x 270..809
  EXPECT_EQ(box.ToScreen({270, 0}), (Vec2{0.5f, 959.5f}));  // top-left pixel of the view
  EXPECT_EQ(box.ToScreen({809.9f, 959.2f}), (Vec2{539.5f, 0.5f}));
  EXPECT_FALSE(box.ToScreen({269.9f, 400}));
  EXPECT_FALSE(box.ToScreen({810, 400}));
  EXPECT_EQ(box.ToScreenClamped({2000, -30}), (Vec2{539.5f, 959.5f}));
}

TEST(LetterboxTest, TheSafeAreaIsTheViewLessTheInsetsInScreenSpace) {
  Letterbox box;
  box.Fit(1170, 2532);  // a phone: all view
  EXPECT_EQ(box.SafeArea({}), (Rect{0, 0, 1170, 2532}));
  EXPECT_EQ(box.SafeArea({141, 0, 102, 0}), (Rect{0, 102, 1170, 2289}));  // notch on top, home bar below
  box.Fit(2532, 1170);  // turned: the view in the middle, the notch's side inset falls on a bar
  EXPECT_EQ(box.view(), (ViewRect{937, 0, 658, 1170}));
  EXPECT_EQ(box.SafeArea({0, 141, 63, 141}), (Rect{0, 63, 658, 1107}));
  EXPECT_EQ(box.SafeArea({2000, 0, 0, 0}), (Rect{0, 0, 658, 1170})) << "nothing left: the whole view";
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 1080 × 960 window: the view is the middle 540 pixels, bars on both sides.
class PointerInputTest : public ::testing::Test {
 protected:
  PointerInputTest() { box.Fit(1080, 960); }

  // Feeds the events, then latches them as the next frame would.
  void Frame(std::initializer_list<SDL_Event> events, Vec2 scale = {1, 1}) {
    for (const SDL_Event& e : events) input.Handle(e, box, scale, pointer);
    pointer.BeginFrame();
  }

  Engine engine;
  Pointer& pointer = engine.System<Pointer>();
  Letterbox box;
  PointerInput input;
};

TEST_F(PointerInputTest, PressDragAndReleaseInsideTheViewAreDownMoveAndUp) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 300, 100)});
  EXPECT_TRUE(pointer.downThisFrame());
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{30.5f, 859.5f}));

  Frame({MouseMotion(500, 100)});
  EXPECT_FALSE(pointer.downThisFrame());
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{230.5f, 859.5f}));

  Frame({MouseButton(SDL_MOUSEBUTTONUP, 520, 120)});
  EXPECT_TRUE(pointer.upThisFrame());
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position(), (Vec2{250.5f, 839.5f}));
}

TEST_F(PointerInputTest, LetterboxBarsReceiveNothing) {
  Frame({MouseMotion(500, 500)});  // hovering moves nothing either
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 500)});
  EXPECT_FALSE(pointer.downThisFrame());
  EXPECT_FALSE(pointer.held());
  // The press that began on a bar owns nothing: dragging into the view and releasing there
  // is not a touch of the game either.
  Frame({MouseMotion(500, 500), MouseButton(SDL_MOUSEBUTTONUP, 500, 500)});
  EXPECT_FALSE(pointer.held());
  EXPECT_FALSE(pointer.upThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{0, 0}));
}

TEST_F(PointerInputTest, AReleaseOverABarStillEndsAPressThatBeganInTheView) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 400, 500)});
  Frame({MouseMotion(1000, 500), MouseButton(SDL_MOUSEBUTTONUP, 1000, 500)});
  EXPECT_TRUE(pointer.upThisFrame());
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(pointer.position().x, 539.5f);  // kept to the view's edge
}

TEST_F(PointerInputTest, OtherButtonsAndMouseEventsMadeUpFromTouchesAreIgnored) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 400, 500, SDL_BUTTON_RIGHT),
         MouseButton(SDL_MOUSEBUTTONDOWN, 400, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(pointer.held());
}

TEST_F(PointerInputTest, TheFirstFingerDrivesThePointerAndOthersAreIgnored) {
  Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 8, 0.3f, 0.3f)});
  EXPECT_TRUE(pointer.downThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{270.5f, 479.5f}));
  Frame({Finger(SDL_FINGERMOTION, 8, 0.3f, 0.9f), Finger(SDL_FINGERUP, 8, 0.3f, 0.9f)});
  EXPECT_TRUE(pointer.held());
  EXPECT_FALSE(pointer.upThisFrame());
  Frame({Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)});
  EXPECT_EQ(pointer.position(), (Vec2{378.5f, 479.5f}));
  // While the finger owns the pointer the mouse does not take it over.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 400, 100)});
  EXPECT_FALSE(pointer.downThisFrame());
  Frame({Finger(SDL_FINGERUP, 7, 0.6f, 0.5f)});
  EXPECT_TRUE(pointer.upThisFrame());
  Frame({Finger(SDL_FINGERDOWN, 9, 0.05f, 0.5f)});  // on the left bar
  EXPECT_FALSE(pointer.held());
}

TEST_F(PointerInputTest, HighDensityWindowsScaleMouseCoordinatesToDrawablePixels) {
  // A 540 × 480 window drawn at 1080 × 960 pixels.
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 150, 50)}, {2, 2});
  EXPECT_EQ(pointer.position(), (Vec2{30.5f, 859.5f}));
}

TEST_F(PointerInputTest, CancelReleasesAHeldPointerWhereItWas) {
  Frame({MouseButton(SDL_MOUSEBUTTONDOWN, 300, 100)});
  input.Cancel(pointer);
  pointer.BeginFrame();
  EXPECT_TRUE(pointer.upThisFrame());
  EXPECT_EQ(pointer.position(), (Vec2{30.5f, 859.5f}));
  input.Cancel(pointer);  // nothing held: nothing sent
  pointer.BeginFrame();
  EXPECT_FALSE(pointer.upThisFrame());
}

}  // namespace
}  // namespace zv
