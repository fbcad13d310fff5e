// Fits the play field to the screen: lays edge colliders along the bottom, left and
// right borders of what the main camera sees (its rectangle on the screen), once, when
// created. No top wall.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class EdgeCollider2D;

class CaneraEffect : public Component {
 public:
  bool isDown = false, isLeft = false, isRight = false;
  Ref<EdgeCollider2D> colDown, colRight, colLeft;

  void OnCreate() override;
  void AddColliderOnCamera_Down();
  void AddColliderOnCamera_Left();
  void AddColliderOnCamera_Right();

 private:
  struct Corners {
    Vec2 bottomLeft, topLeft, topRight, bottomRight;
  };
  // The screen corners in world coordinates, or false (with its error line) when
  // there is no orthographic main camera.
  static bool CameraCorners(Corners& out);
  static void Lay(const Ref<EdgeCollider2D>& collider, Vec2 from, Vec2 to);
};

}  // namespace zv
