/*
 * Each frame OnFrame asks AnyBallWarns whether a field ball is at rest near the line, turns the
 * answer into a strength from 0 to 1, and Draw blends the line's colour and height by it. The only
 * state kept between frames is whether danger holds and when it began.
 */
#include "game/DangerLine.h"

#include <cmath>

#include "game/FieldBalls.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Motion.h"
#include "platform/present/SpriteRenderer.h"

namespace zv {

bool DangerLine::Warns(Vec2 centre, float radius, Vec2 velocity, float lineY, float margin) {
  if (velocity.SqrMagnitude() > kRestingSpeed * kRestingSpeed) return false;
  // With lineY 0, margin 1.36 and radius 0.5, a resting ball warns once its centre is above -1.86.
  return centre.y + radius > lineY - margin;
}

float DangerLine::Pulse(float seconds, float perSecond) {
  constexpr float kTwoPi = 6.2831853f;
  // At 2.5 pulses per second the strength is 1 at 0 s, 0 at 0.2 s and 1 again at 0.4 s.
  return 0.5f + 0.5f * std::cos(kTwoPi * perSecond * seconds);
}

bool DangerLine::AnyBallWarns() const {
  return AnyFieldBall([this](const SceneObject& ball, const Tier& tier) {
    const Rigidbody2D* body = ball.GetComponent<Rigidbody2D>();
    return body && body->bodyType() == BodyType::Dynamic &&
           Warns(ball.transform().position().xy(), tier.radius, body->velocity(), lineY, margin);
  });
}

void DangerLine::OnFrame() {
  const bool danger = AnyBallWarns();
  // Set only when danger begins; setting it each frame would hold the pulse at full strength.
  if (danger && !pulsing_) since_ = Time::time();
  pulsing_ = danger;
  // Under reduced motion the warning is the alarm's look held steady: a colour change, no beat.
  const bool steady = Motion::Reduced(engine());
  Draw(!danger ? 0.0f : steady ? 1.0f : Pulse(static_cast<float>(Time::time() - since_), pulsesPerSecond));
}

void DangerLine::Draw(float strength) {
  SpriteRenderer* sprite = line.get();
  if (!sprite) return;
  const auto mix = [strength](float a, float b) { return a + (b - a) * strength; };
  sprite->color = {mix(restColor.r, alarmColor.r), mix(restColor.g, alarmColor.g),
                   mix(restColor.b, alarmColor.b), mix(restColor.a, alarmColor.a)};
  sprite->size.y = mix(restHeight, alarmHeight);
}

}  // namespace zv
