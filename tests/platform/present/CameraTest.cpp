// Screen/world conversions of the camera and the main-camera lookup.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Camera.h"
#include "platform/present/Screen.h"

namespace zv {
namespace {

// Checks the camera's conversions in both directions against hand-computed points, then which
// camera the static lookup returns as cameras are hidden, disabled, retagged and destroyed. Each
// test owns a fresh engine, and its cameras share one object name, so only tag, state and
// hierarchy order tell them apart. The expected numbers rest on a 1080 by 1920 screen until a test
// resizes it.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  Camera& AddCamera(Vec3 at, const char* tag = Camera::kMainTag) {
    SceneObject& o = engine.CreateObject("Main Camera");
    o.SetTag(tag);
    o.transform().SetPosition(at);
    Camera& c = o.AddComponent<Camera>();
    // Half the visible height in world units; the half-width follows from the screen's shape, 8 *
    // 1080 / 1920 = 4.5.
    c.orthographicSize = 8;
    return c;
  }
  Engine engine;
};

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(CameraTest, OrthographicCameraMapsScreenCornersToTheVisibleWorld) {
  const Camera& cam = AddCamera({0, 0, -10});
  EXPECT_EQ(cam.pixelWidth(), 1080);
  EXPECT_EQ(cam.pixelHeight(), 1920);
  // Screen z is the distance in front of the camera: 0.3 from a camera at z = -10 gives world z =
  // -9.7.
  struct Case {
    Vec3 screen, world;
  } cases[] = {
      {{0, 0, 0.3f}, {-4.5f, -8, -9.7f}},
      {{1080, 1920, 0.3f}, {4.5f, 8, -9.7f}},
      {{540, 960, 10}, {0, 0, 0}},
      {{1080, 0, 0}, {4.5f, -8, -10}},
  };
  for (const Case& c : cases) {
    ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(CameraTest, ConversionsFollowTheCameraAndTheScreen) {
  Camera& cam = AddCamera({1, 2, -10});
  // The bottom-left corner moves with the camera: 1 - 4.5 = -3.5 and 2 - 8 = -6.
  ExpectNear(cam.ScreenToWorldPoint({0, 0, 10}), {-3.5f, -6, 0});
  engine.System<Screen>().SetSize(1080, 2340);
  // Same half-height, taller screen: narrower view.
  ExpectNear(cam.ScreenToWorldPoint({0, 2340, 10}), {1 - 8 * 1080.0f / 2340.0f, 10, 0});

  cam.orthographic = false;
  cam.fieldOfView = 90;  // half-height = depth
  // At depth 5 the half-height is 5 too, so the top edge is 2 + 5 = 7 and z is -10 + 5 = -5.
  const Vec3 world = cam.ScreenToWorldPoint({0, 2340, 5});
  ExpectNear(world, {1 - 5 * 1080.0f / 2340.0f, 7, -5});
  ExpectNear(cam.WorldToScreenPoint(world), {0, 2340, 5});
}

TEST_F(CameraTest, MainIsTheShownCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  AddCamera({}, "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& main = AddCamera({});
  EXPECT_EQ(Camera::Main(), &main);
  main.object().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainFollowsShowingTaggingAndDestructionAndPrefersTheHierarchysFirst) {
  Camera& first = AddCamera({});
  Camera& second = AddCamera({});
  // Shown again after the second: still the first in hierarchy order.
  first.object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &second);
  first.object().SetActive(true);
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  first.SetEnabled(true);
  first.object().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), &second);
  first.object().SetTag(Camera::kMainTag);
  engine.Destroy(&first.object());
  // Destruction completes with the frame, so a step must run before the lookup is asked again.
  engine.Step(0.016);
  EXPECT_EQ(Camera::Main(), &second);
  engine.Destroy(&second.object());
  engine.Step(0.016);
  EXPECT_EQ(Camera::Main(), nullptr);
  // Having found no camera must not stick: one added later is picked up.
  const Camera& third = AddCamera({});
  EXPECT_EQ(Camera::Main(), &third);
}

}  // namespace
}  // namespace zv
