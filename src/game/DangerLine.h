// The lose line's warning: while a resting ball comes within about one ball-width below the
// line, the line pulses (brighter, thicker, on and off), or under reduced motion holds the
// alarm's colour and height without a beat; it goes back to rest when the danger is gone. It only draws: the
// lose rule stays the trigger's. Main thread only.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/Color.h"

namespace zv {

class SpriteRenderer;

class DangerLine : public Component {
 public:
  // ---- scene values ----
  Ref<SpriteRenderer> line;  // the drawn lose line; its colour and height are set each frame
  float lineY = 0;           // world y of the lose line
  float margin = 1.36f;      // world units below the line that warn: about one dropped ball across
  Color restColor;           // the line when nothing is near
  float restHeight = 0.05f;  // world units
  Color alarmColor{1.0f, 0.12f, 0.12f, 1.0f};  // the peak of a pulse
  float alarmHeight = 0.16f;
  float pulsesPerSecond = 2.5f;

  // A ball still moves faster than this (world units per second) while it falls or rolls;
  // below it, it rests on the pile.
  static constexpr float kRestingSpeed = 1.0f;

  // True while a ball pulses the line now (read by the driver and the tests).
  bool pulsing() const { return pulsing_; }
  // Whether a dropped ball centred at `centre`, of `radius`, moving at `velocity`, warns of the
  // line at `lineY`: it rests, and its top lies less than `margin` below the line (or above it).
  static bool Warns(Vec2 centre, float radius, Vec2 velocity, float lineY, float margin);
  // The pulse's strength, 0 … 1, `seconds` into the danger: starts at full.
  static float Pulse(float seconds, float perSecond);

  void OnFrame() override;

 private:
  bool AnyBallWarns() const;
  void Draw(float strength);

  bool pulsing_ = false;
  double since_ = 0;  // scaled time the danger began
};

}  // namespace zv
