// The walls fitted to the camera, the screen shake, the small effects, the first-contact
// kick, and the dropper's draw frequencies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/BallController.h"
#include "game/CaneraEffect.h"
#include "game/Effectgame.h"
#include "game/GameFixture.h"
#include "game/ScreenShake.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace zv::testing {
namespace {

// Tests the field's physical surroundings and timed effects in three settings. The wall tests
// build a tiny scene in a bare engine and read the collider points straight after loading, so the
// fitting must be done by the time the load returns. The shake, effect and ball tests run the full
// game and step it frame by frame, since their results depend on elapsed time. The draw test needs
// no scene, only a seeded generator and the tier rule.
struct WallCase {
  bool orthographic;
  bool withCamera;
  int errors;
};

class WallsTest : public ::testing::Test {
 protected:
  // Some of these tests provoke error lines on purpose; they are read back from the log rather
  // than echoed.
  void SetUp() override { Log::SetEcho(false); }
  // A camera (optional), then walls with all three flags, as a scene builds them.
  CaneraEffect& Build(bool withCamera, bool orthographic, bool all = true) {
    // The flags are captured by value because the engine keeps the builder after this call
    // returns. Registering "S" again replaces it, which lets one test build several variants.
    engine.RegisterScene("S", [=, this](Engine& e) {
      if (withCamera) {
        SceneObject& cam = e.CreateObject("Main Camera");
        cam.SetTag(Camera::kMainTag);
        auto& c = cam.AddComponent<Camera>();
        c.orthographic = orthographic;
        c.orthographicSize = 8;
      }
      SceneObject& walls = e.CreateObject("Walls");
      auto& fit = walls.AddComponent<CaneraEffect>();
      fit.isDown = true;
      // The floor is requested in every build; `all` switches only the two sides.
      fit.isLeft = fit.isRight = all;
      fit.colDown = &e.CreateObject("D", &walls).AddComponent<EdgeCollider2D>();
      fit.colLeft = &e.CreateObject("L", &walls).AddComponent<EdgeCollider2D>();
      fit.colRight = &e.CreateObject("R", &walls).AddComponent<EdgeCollider2D>();
    });
    engine.LoadScene("S");
    // The reference belongs to the loaded scene, so use the one returned by the latest Build.
    return *engine.Find("Walls")->GetComponent<CaneraEffect>();
  }
  Engine engine;
};

TEST_F(WallsTest, WallsLieOnTheBordersOfWhatTheCameraSees) {
  CaneraEffect& fit = Build(true, true);
  // orthographicSize is half the view's height, so the floor is at −8; on a 9:16 screen the half
  // width is 8 × 9 / 16 = 4.5.
  EXPECT_EQ(fit.colDown->points(), (std::vector<Vec2>{{-4.5f, -8}, {4.5f, -8}}));
  EXPECT_EQ(fit.colLeft->points(), (std::vector<Vec2>{{-4.5f, -8}, {-4.5f, 8}}));
  EXPECT_EQ(fit.colRight->points(), (std::vector<Vec2>{{4.5f, -8}, {4.5f, 8}}));
}

TEST_F(WallsTest, OnlyTheRequestedWallsAreTouched) {
  CaneraEffect& fit = Build(true, true, false);
  EXPECT_EQ(fit.colDown->points().size(), 2u);
  // The side colliders exist but were not requested, so they must keep their empty point lists.
  EXPECT_TRUE(fit.colLeft->points().empty());
  EXPECT_TRUE(fit.colRight->points().empty());
}

TEST_F(WallsTest, MissingOrPerspectiveCameraWritesOneErrorPerWall) {
  for (const auto& [withCamera, text] :
       {std::pair{false, "No camera found make sure you have tagged your camera with 'MainCamera'"},
        std::pair{true, "Make sure your camera is set to orthographic"}}) {
    // Marks the log before the build, so that only this build's lines are counted: three walls,
    // three errors.
    const auto since = Log::Next();
    CaneraEffect& fit = Build(withCamera, false);
    const auto lines = Log::Since(since);
    ASSERT_EQ(lines.size(), 3u);
    for (const LogLine& l : lines) {
      EXPECT_EQ(l.level, LogLevel::Error);
      EXPECT_EQ(l.text, text);
    }
    EXPECT_TRUE(fit.colDown->points().empty());
  }
}

class ShakeTest : public GameFixture {
 protected:
  ShakeTest() { Frames(1); }
  ScreenShake& shake() { return *game().scene.shake; }
  Vec3 CameraAt() { return Camera::Main()->transform().position(); }
};

TEST_F(ShakeTest, ShakeStaysWithinItsMagnitudeFadesAndRestoresTheCamera) {
  const Vec3 rest = CameraAt();
  shake().duration = 0.5f;
  shake().magnitude = 0.3f;
  shake().ShakeFuntion();
  // The lose trigger goes off within the call itself, before any frame, so thrown balls can't set
  // it off.
  EXPECT_FALSE(game().scene.objLose->activeSelf());
  float fullStrength = 0;
  for (int f = 1; f <= 40; ++f) {
    Frames(1);
    const Vec3 p = CameraAt();
    const double t = f / 60.0;
    if (t < 0.5) {
      EXPECT_LE(std::fabs(p.x), 0.3f + 1e-6f);
      EXPECT_LE(std::fabs(p.y), 0.3f + 1e-6f);
      // Only the first three quarters (0.375 of 0.5 s) are sampled, where the damper is still 1.
      // The peak must then pass half the magnitude, which shows the camera really moves.
      if (t < 0.375) fullStrength = std::max(fullStrength, std::fabs(p.x));
    } else {
      EXPECT_EQ(p, rest) << "still from 0.5 s on, back at rest";
    }
  }
  EXPECT_GT(fullStrength, 0.15f);
  EXPECT_FLOAT_EQ(ScreenShake::Damper(0.375f, 0.5f), 1.0f);
  // 0.4375 s is 7/8 of the duration, halfway through the fading last quarter, hence 0.5.
  EXPECT_FLOAT_EQ(ScreenShake::Damper(0.4375f, 0.5f), 0.5f);
  // The 40 frames took about 0.67 s; with 1.2 s more, 1.87 s have passed, beyond the 1.7 s rest.
  Seconds(1.2);
  EXPECT_TRUE(game().scene.objLose->activeSelf()) << "the lose trigger is back 1.7 s after the shake";
}

TEST_F(ShakeTest, ZeroDurationMovesNothing) {
  const Vec3 rest = CameraAt();
  shake().duration = 0;
  shake().ShakeFuntion();
  Frames(2);
  EXPECT_EQ(CameraAt(), rest);
}

TEST_F(ShakeTest, EffectHidesOneSecondAfterEachShow) {
  SceneObject& fx = engine->CreateObject("fx");
  fx.AddComponent<Effectgame>();
  Seconds(1);
  EXPECT_FALSE(fx.activeSelf());
  // Showing it again must start a new second: still visible after half of it, hidden at its end.
  fx.SetActive(true);
  Seconds(0.5);
  EXPECT_TRUE(fx.activeSelf());
  Seconds(0.5);
  EXPECT_FALSE(fx.activeSelf());
}

TEST_F(ShakeTest, OnlyAFirstContactWithABallBodyKicks) {
  auto dropOnto = [&](const char* tag) {
    SceneObject& target = engine->CreateObject(std::string("target-") + tag);
    target.SetTag(tag);
    target.transform().SetPosition({3, -5, 0});
    target.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    // The ball starts 1 unit above the target's centre. The radii, 0.42 and 0.5, add up to 0.92,
    // so it falls only 0.08 before touching.
    SceneObject& ball = *game().SpawnProduct(engine->Find("Ball2")->ref(), {3, -4.0f, 0});
    auto* body = ball.GetComponent<BallController>();
    float maxUp = 0;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      maxUp = std::max(maxUp, ball.GetComponent<Rigidbody2D>()->velocity().y);
    }
    // The flag is set after either contact: touching something else first also uses up the kick.
    EXPECT_TRUE(body->isAddForce);
    // Both are removed and a frame is run before the next drop, which uses the same spot.
    engine->Destroy(&target);
    engine->Destroy(&ball);
    Frames(1);
    return maxUp;
  };
  EXPECT_GT(dropOnto("Ball"), 1.0f) << "kicked upwards";
  EXPECT_LT(dropOnto("Wall"), 1.0f) << "no kick from anything else";
}

TEST_F(ShakeTest, AcFallNeedsAReleasedBall) {
  SceneObject& ball = *game().SpawnProduct(engine->Find("Ball4")->ref(), {0, 0, 0});
  auto* body = ball.GetComponent<BallController>();
  const float normal = body->rb->gravityScale();
  body->AcFall();
  EXPECT_FLOAT_EQ(body->rb->gravityScale(), normal) << "never released: nothing changes";
  body->isFall = true;
  body->AcFall();
  // A negative scale makes the ball rise; about a second later the scale is set to 3.
  EXPECT_FLOAT_EQ(body->rb->gravityScale(), -0.5f);
  Seconds(1.05);
  EXPECT_FLOAT_EQ(body->rb->gravityScale(), 3);
}

// Frequencies of the preview draw over many seeded draws, within about four standard errors.
TEST(DrawFrequencyTest, EachTierComesEquallyOften) {
  struct Case {
    bool ab;
    int achieve;
    int k;
  };
  // For k = 3 each tier is expected 10,000 times with sigma near 82, so a count may stray by about
  // 327. For k = 5 it is 6,000 and about 277. The fixed seed makes the outcome repeatable.
  for (const Case& c : {Case{false, 0, 3}, Case{false, 16, 3}, Case{true, 0, 5}}) {
    Random random(11);
    std::map<int, int> seen;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i)
      ++seen[PlayerController::PreviewTier(c.ab, c.achieve, random.Range(0, c.k))];
    // Exactly k tiers must appear, so each index from 0 to k − 1 has to map to a tier of its own.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.k));
    const double p = 1.0 / c.k, sigma = std::sqrt(kDraws * p * (1 - p));
    for (const auto& [tier, n] : seen) EXPECT_NEAR(n, kDraws * p, 4 * sigma) << "tier " << tier;
  }
}

}  // namespace
}  // namespace zv::testing
