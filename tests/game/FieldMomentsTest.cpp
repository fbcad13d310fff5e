// Moments the field shows without stopping the run: the lose line's warning while a resting
// ball comes near it, and the 2048 celebration.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/BallBase.h"
#include "game/Celebration.h"
#include "game/DangerLine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/AudioSource.h"
#include "platform/present/SpriteRenderer.h"
#include "scenes/FieldLayout.h"
#include "storage/PlayerSettings.h"
#include "ui/Panels.h"
#include "game/GameFixture.h"

namespace zv::testing {
namespace {

// Pins the near-loss warning and the big-merge celebration at two levels. The warning's rule and
// pulse curve are called directly as static functions, with no engine. The scene tests then spawn
// balls through the game, step frames and compare what is drawn with a look recorded beforehand.
// That recorded look must be taken before a ball is spawned, because the warning changes the same
// sprite it is compared with.
TEST(DangerLineTest, OnlyARestingBallWithinOneDroppedBallOfTheLineWarns) {
  // With these numbers the zone starts at 7.9 − 1.36 = 6.54, measured at the ball's top (y +
  // radius). A top at 6.55 warns and one at 5.4 + 1.0 = 6.4 does not. Speed is a separate
  // condition: 0.9 still counts as resting, 6 does not.
  const float line = 7.9f, margin = 1.36f;
  struct Case {
    const char* what;
    float y, radius, speed;
    bool warns;
  } cases[] = {
      {"resting, top just under the line", 6.8f, 1.0f, 0.0f, true},
      {"resting, top at the edge of the margin", 6.55f, 0.0f, 0.2f, true},
      {"resting, top a little more than the margin below", 5.4f, 1.0f, 0.0f, false},
      {"resting deep in the field", -6.0f, 2.1f, 0.0f, false},
      {"falling through the zone", 7.0f, 0.68f, 6.0f, false},
      {"rolling slowly counts as resting", 7.0f, 0.68f, 0.9f, true},
      {"above the line (already in the trigger)", 8.5f, 0.5f, 0.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DangerLine::Warns({0, c.y}, c.radius, {0, -c.speed}, line, margin), c.warns) << c.what;
  EXPECT_FLOAT_EQ(DangerLine::Pulse(0, 2.5f), 1.0f) << "a pulse starts at full";
  // 0.2 s at a rate of 2.5 is half a cycle, the low point of the pulse; the tolerance absorbs
  // float rounding.
  EXPECT_NEAR(DangerLine::Pulse(0.2f, 2.5f), 0.0f, 1e-5f);
}

class FieldMomentsTest : public GameFixture {
 protected:
  // Copies the scene's object named after the tier, so the tier must be one that has such a "Ball"
  // object; Find's result is dereferenced unchecked.
  SceneObject& Spawn(int tier, float x, float y) {
    return *game().SpawnProduct(engine->Find("Ball" + std::to_string(tier))->ref(), {x, y, 0});
  }
  DangerLine& warning() { return *engine->Find("objLose/LoseLine")->GetComponent<DangerLine>(); }
  SpriteRenderer& line() { return *engine->Find("objLose/LoseLine")->GetComponent<SpriteRenderer>(); }
  // The line's drawn look over `frames` frames: (red, alpha, height) triples seen.
  std::set<std::tuple<float, float, float>> Looks(int frames) {
    // A set keeps equal looks once, so its size tells steady from moving: 1 means no frame
    // differed, by exact float comparison.
    std::set<std::tuple<float, float, float>> seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      seen.insert({line().color.r, line().color.a, line().size.y});
    }
    return seen;
  }
  bool AnyPanelOpen() {
    // Rows with a rank are skipped, as are names not found under the Canvas. activeSelf asks for
    // the panel's own switch, whatever its parents' state.
    for (const PanelRow& p : kPanels)
      if (const SceneObject* o = p.rank ? nullptr : engine->Find("Canvas/" + std::string(p.name));
          o && o->activeSelf())
        return true;
    return false;
  }
};

TEST_F(FieldMomentsTest, TheLinePulsesWhileABallRestsNearItAndStopsWhenTheDangerIsGone) {
  Frames(5);
  const Color rest = line().color;
  const float restHeight = line().size.y;
  EXPECT_EQ(rest, field::kLoseLineColor);
  EXPECT_EQ(Looks(30).size(), 1u) << "an empty board: the line stays as it is";
  EXPECT_FALSE(warning().pulsing());

  // A 64 held still with its top 0.4 under the line: a pile one ball from losing.
  SceneObject& ball = Spawn(64, 0, 6.5f);
  auto* body = ball.GetComponent<Rigidbody2D>();
  // Without gravity or speed the ball stays inside the warning zone for all the frames sampled; a
  // falling one would not count as resting.
  body->SetGravityScale(0);
  body->SetVelocity({0, 0});
  const auto pulsing = Looks(30);
  EXPECT_TRUE(warning().pulsing());
  EXPECT_GE(pulsing.size(), 5u) << "the line changes from frame to frame";
  float brightest = 0, tallest = 0;
  for (const auto& [r, a, h] : pulsing) {
    brightest = std::max(brightest, a);
    tallest = std::max(tallest, h);
  }
  EXPECT_GT(brightest, rest.a + 0.1f);
  EXPECT_GT(tallest, restHeight * 2);
  EXPECT_FALSE(AnyPanelOpen()) << "a warning, not a loss: the lose rule is the trigger's";

  engine->Destroy(&ball);
  // The line is restyled as frames run, so the checks wait for them. They compare exactly: the
  // rest look has to be put back, not just approached.
  Frames(2);
  EXPECT_FALSE(warning().pulsing());
  EXPECT_EQ(line().color, rest);
  EXPECT_EQ(line().size.y, restHeight);
}

TEST_F(FieldMomentsTest, UnderReducedMotionTheWarningIsASteadyColourWithoutABeat) {
  PlayerSettings::SetReducedMotion(true);
  Frames(5);
  const Color rest = line().color;
  SceneObject& ball = Spawn(64, 0, 6.5f);
  auto* body = ball.GetComponent<Rigidbody2D>();
  body->SetGravityScale(0);
  body->SetVelocity({0, 0});
  // Lets the warning come on before sampling; a frame of the rest look among the 40 would make a
  // second entry in the set.
  Frames(3);
  ASSERT_TRUE(warning().pulsing());
  const auto looks = Looks(40);
  ASSERT_EQ(looks.size(), 1u) << "the same look on every frame";
  const auto [r, a, h] = *looks.begin();
  EXPECT_NEAR(r, warning().alarmColor.r, 1e-4f) << "the alarm's colour, held";
  EXPECT_NEAR(a, warning().alarmColor.a, 1e-4f);
  // Height still marks the danger here: the line is held thicker than at rest, it just doesn't
  // beat.
  EXPECT_GT(h, warning().restHeight);
  engine->Destroy(&ball);
  Frames(2);
  EXPECT_EQ(line().color, rest);
}

TEST_F(FieldMomentsTest, TwoTenTwentyFoursMakeA2048AndACelebrationThatOpensNothing) {
  Frames(5);
  Celebration& party = *engine->FindFirst<Celebration>();
  EXPECT_FALSE(party.bannerShown());
  const int score = game().run.scorce;
  Spawn(1024, -2.0f, -7.4f);
  Spawn(1024, 2.0f, -7.4f);
  Frames(10);
  // The merge scores the value of the ball it makes, 1024 + 1024 = 2048, compared with the score
  // read before the spawns.
  EXPECT_EQ(game().run.scorce, score + 2048);
  int twoThousands = 0;
  // Counts by tier among the game's children; children without a tier are passed over.
  for (const ObjectRef& r : game().object().children())
    if (const SceneObject* o = r.get(); o && BallBase::TierOf(*o) && BallBase::TierOf(*o)->number == 2048)
      ++twoThousands;
  EXPECT_EQ(twoThousands, 1);
  EXPECT_TRUE(party.bannerShown()) << "\"2048!\" across the field";
  EXPECT_EQ(party.sparksFlying(), static_cast<std::size_t>(party.sparks));
  bool fanfare = false;
  engine->ForEachObject([&](SceneObject& o) {
    // Any source may carry the sound, so every object is searched and one matching voice is
    // enough.
    if (auto* source = o.GetComponent<AudioSource>())
      source->ForEachVoice([&](const AudioSource::Voice& v) { fanfare |= v.clip.name() == "fanfare"; });
  });
  EXPECT_TRUE(fanfare) << "a sound of its own";
  EXPECT_FALSE(AnyPanelOpen());
  // Despite its name, the flag is false while a run is under way.
  EXPECT_FALSE(game().isPlay) << "the run goes on";

  // 150 frames are 2.5 s, by which time both the banner and the last spark must be gone.
  Frames(150);
  EXPECT_FALSE(party.bannerShown());
  EXPECT_EQ(party.sparksFlying(), 0u);
}

TEST_F(FieldMomentsTest, SmallerMergesAreNotCelebrated) {
  Frames(5);
  // Two 512s add up to 1024, one step short of 2048, the closest pair that must leave the banner
  // hidden.
  Spawn(512, -1.8f, -7.4f);
  Spawn(512, 1.8f, -7.4f);
  Frames(10);
  EXPECT_FALSE(engine->FindFirst<Celebration>()->bannerShown());
}

}  // namespace
}  // namespace zv::testing
