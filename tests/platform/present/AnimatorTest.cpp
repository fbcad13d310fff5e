// Animation players: play by name, speed, reset to the initial pose, unknown states.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Animator.h"
#include "support/Frames.h"

namespace zv {
namespace {

// Grows from nothing to full size over the state's length.
AnimationState PopIn(const char* name) {
  AnimationState s;
  s.name = name;
  s.length = 0.5f;
  // Only the scale channel is named, so playing this state leaves the position to others; the
  // first test checks that Y stays at 2.
  s.channels = AnimationState::kScale;
  s.sample = [](float t, const AnimationPose& initial) {
    AnimationPose p = initial;
    // Here t is the fraction of the state's length, not seconds: 0.25 s into this 0.5 s state t is
    // 0.5, and an initial scale of 2 becomes 1.
    p.scale = initial.scale * t;
    return p;
  };
  return s;
}

// Drops and comes back up, looping.
AnimationState Bounce() {
  AnimationState s;
  s.name = "Bound";
  s.length = 1;
  s.loop = true;
  s.channels = AnimationState::kPosition;
  s.sample = [](float t, const AnimationPose& initial) {
    AnimationPose p = initial;
    // The dip is deepest, 0.5 units, at half the pass and back to 0 at its end, so one loop joins
    // the next without a jump.
    p.position.y -= t < 0.5f ? t : 1 - t;
    return p;
  };
  return s;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Position and scale are set before the animator is added; they are the initial pose that
    // every expected value builds on.
    object.transform().SetLocalPosition({0, 2, 0});
    object.transform().SetLocalScale({2, 2, 1});
    anim = &object.AddComponent<Animator>();
    anim->AddState(PopIn("Img2"));
    anim->AddState(Bounce());
  }
  void Frames(int n) { zv::testing::Frames(engine, n, 0.05); }
  float ScaleX() const { return object.transform().localScale().x; }
  float Y() const { return object.transform().localPosition().y; }

  Engine engine;
  SceneObject& object = engine.CreateObject("img2");
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayPosesAtOnceAndRunsToTheEndOfTheState) {
  anim->Play("Img2");
  // No frame has run yet, so Play itself must apply the pose at t = 0.
  EXPECT_FLOAT_EQ(ScaleX(), 0);
  Frames(5);  // 0.25 s of 0.5
  EXPECT_NEAR(ScaleX(), 1, 1e-4f);
  Frames(10);
  EXPECT_FLOAT_EQ(ScaleX(), 2);  // held at the end
  EXPECT_FLOAT_EQ(Y(), 2);       // position is not this state's
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezes) {
  anim->Play("Img2");
  anim->speed = 2;
  // 4 frames * 0.05 s * 2 = 0.4 s, so t is 0.8 and the scale 2 * 0.8 = 1.6.
  Frames(4);  // 0.2 s at double speed
  EXPECT_NEAR(ScaleX(), 1.6f, 1e-4f);
  anim->speed = 0;
  Frames(10);
  EXPECT_NEAR(ScaleX(), 1.6f, 1e-4f);
}

TEST_F(AnimatorTest, RebindReturnsToTheInitialPose) {
  anim->Play("Bound");
  anim->speed = 4;
  Frames(1);  // 0.2 of a pass
  EXPECT_NEAR(Y(), 1.8f, 1e-4f);
  // By now Bound has driven the position and Img2 the scale, so Rebind has both channels to
  // restore.
  anim->Play("Img2");
  Frames(1);
  anim->Rebind();
  anim->speed = 0;
  EXPECT_FLOAT_EQ(Y(), 2);
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  EXPECT_EQ(anim->currentState(), "");
  Frames(3);
  EXPECT_FLOAT_EQ(Y(), 2);
}

TEST_F(AnimatorTest, UnknownStateLogsAnErrorAndChangesNothing) {
  anim->Play("Bound");
  const std::int64_t since = Log::Next();
  // Names match by case: "bound" is not "Bound", and the failed call must leave the running state
  // current.
  anim->Play("bound");
  const auto lines = Log::Since(since);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("\"bound\""), std::string::npos);
  EXPECT_EQ(anim->currentState(), "Bound");
}

TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateOfACopy) {
  SceneObject& tmpl = engine.CreateTemplate("Ball_128");
  Animator& t = tmpl.AddComponent<Animator>();
  t.AddState(PopIn("Appear"));
  t.defaultState = "Appear";
  // The copy inherits the disabled state, so its default state waits for SetEnabled(true).
  t.SetEnabled(false);

  SceneObject& ball = engine.Instantiate(tmpl, {1, 1, 0});
  Animator& a = *ball.GetComponent<Animator>();
  EXPECT_EQ(a.currentState(), "");
  a.SetEnabled(true);
  EXPECT_EQ(a.currentState(), "Appear");
  EXPECT_FLOAT_EQ(ball.transform().localScale().x, 0);
  Frames(10);
  EXPECT_FLOAT_EQ(ball.transform().localScale().x, 1);
}

}  // namespace
}  // namespace zv
