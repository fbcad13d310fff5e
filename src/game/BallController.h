// The body of every ball: its rigid body, its guide line (drawn straight down from a
// held ball), the one random kick on a first contact with a "Ball" body, and the
// float-then-fall gravity sequence that scene animations may trigger.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Rigidbody2D;
class LineRenderer;

class BallController : public Component {
 public:
  Ref<Rigidbody2D> rb;
  bool isAddForce = false;  // the first-contact reaction has happened
  Ref<LineRenderer> line;
  bool isLine = true;   // the guide line follows the ball each frame
  bool isFall = false;  // released by the dropper

  // Strength of the first-contact kick, newton-seconds.
  static constexpr float kKick = 5;

  void OnFrame() override;
  void OnContact(const Contact& contact) override;

  void AcFall();
  void OffFall();
  void ShowLine(bool shown);
  // The kick for a draw of `degrees` (−45 … 44): the up vector rotated, times kKick.
  static Vec2 KickFor(int degrees);
};

}  // namespace zv
