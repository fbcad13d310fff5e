// What a merge shows: the tier's particles flying out from the new ball's rim and fading,
// and the points won rising as "+N"; under reduced motion both fade where they are.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/present/SpriteRenderer.h"
#include "scenes/Palette.h"
#include "storage/PlayerSettings.h"

namespace zv::testing {
namespace {

class MergeFxTest : public GameFixture {
 protected:
  // Merges two 8s on the floor; returns the merge's effect.
  SceneObject* MergeEights() {
    for (float x : {-0.55f, 0.55f}) game().SpawnProduct(engine->Find("Ball8")->ref(), {x, -8.9f, 0});
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      if (SceneObject* fx = engine->Find("*/EffectMerge8")) return fx;
    }
    return nullptr;
  }
  static float Distance(const SceneObject& fx, const char* child) {
    return fx.FindChild(child)->transform().localPosition().xy().Magnitude();
  }
};

TEST_F(MergeFxTest, ParticlesOfTheTierFlyOutAndThePointsRise) {
  SceneObject* fx = MergeEights();
  ASSERT_NE(fx, nullptr);
  const SpriteRenderer& particle = *fx->FindChild("Particle1")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(particle.color, palette::ColoursOf(TierAt(8)).face);
  const SpriteRenderer& points = *fx->FindChild("Points")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(points.label, "+16");
  const float ring = Distance(*fx, "Particle1"),
              height = fx->FindChild("Points")->transform().localPosition().y;
  Seconds(0.25);
  EXPECT_GT(Distance(*fx, "Particle1"), ring + 0.3f);
  EXPECT_GT(fx->FindChild("Points")->transform().localPosition().y, height + 0.5f);
  Seconds(0.3);
  EXPECT_EQ(particle.alpha, 0.0f) << "the burst is over";
  EXPECT_GT(points.alpha, 0.0f) << "the points are still fading";
}

TEST_F(MergeFxTest, UnderReducedMotionNothingMovesButEverythingFades) {
  PlayerSettings::SetReducedMotion(true);
  SceneObject* fx = MergeEights();
  ASSERT_NE(fx, nullptr);
  const float ring = Distance(*fx, "Particle1"),
              height = fx->FindChild("Points")->transform().localPosition().y;
  Seconds(0.6);
  EXPECT_EQ(Distance(*fx, "Particle1"), ring);
  EXPECT_EQ(fx->FindChild("Points")->transform().localPosition().y, height);
  EXPECT_EQ(fx->FindChild("Particle1")->GetComponent<SpriteRenderer>()->alpha, 0.0f);
}

}  // namespace
}  // namespace zv::testing
