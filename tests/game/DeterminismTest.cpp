// One seed and one input script give the same game, bit for bit: two runs of 10,000
// frames with a scripted finger end with identical ball transforms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/GameFixture.h"

namespace zv::testing {
namespace {

class ScriptedRun : public GameFixture {
 public:
  ScriptedRun() : GameFixture(7) {}
  void TestBody() override {}

  // Drops a ball every 40 frames at x sweeping across the field; replays after a loss.
  std::vector<float> Play(int frames) {
    int best = 0;  // the script's best run: a replay may have just reset the score
    for (int f = 0; f < frames; ++f) {
      const int phase = f % 40;
      const float x = -4.5f + static_cast<float>((f / 40) * 37 % 90) / 10.0f;
      if (phase == 0) Finger(PointerPhase::Down, x);
      if (phase == 20) Finger(PointerPhase::Up, x);
      if (game().scene.panelLose && game().scene.panelLose->activeInHierarchy()) {
        best = std::max(best, game().run.scorce);
        game().scene.panelLose->SetActive(false);
        game().Lose_Replay();
        game().isPlay = false;
      }
      engine->Step(kFrame);
    }
    std::vector<float> pose;
    engine->ForEachObject([&](SceneObject& o) {
      if (o.isTemplate()) return;
      const Vec3 p = o.transform().position();
      pose.insert(pose.end(), {p.x, p.y, o.transform().rotation()});
    });
    pose.push_back(static_cast<float>(game().run.scorce));
    pose.push_back(static_cast<float>(std::max(best, game().run.scorce)));
    return pose;
  }
};

TEST(DeterminismTest, SameSeedAndInputsGiveBitIdenticalTransforms) {
  std::vector<float> first, second;
  { first = ScriptedRun().Play(10000); }
  { second = ScriptedRun().Play(10000); }
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_GT(first.back(), 0) << "the script merged something";
}

}  // namespace
}  // namespace zv::testing
