#include "game/CaneraEffect.h"

#include "platform/engine/Log.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/present/Camera.h"

namespace zv {

void CaneraEffect::OnCreate() {
  if (isDown) AddColliderOnCamera_Down();
  if (isLeft) AddColliderOnCamera_Left();
  if (isRight) AddColliderOnCamera_Right();
}

bool CaneraEffect::CameraCorners(Corners& out) {
  const Camera* cam = Camera::Main();
  if (!cam) {
    Log::Error("No camera found make sure you have tagged your camera with 'MainCamera'");
    return false;
  }
  if (!cam->orthographic) {
    Log::Error("Make sure your camera is set to orthographic");
    return false;
  }
  const auto w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
  const float z = cam->nearClipPlane;
  out.bottomLeft = cam->ScreenToWorldPoint({0, 0, z}).xy();
  out.topLeft = cam->ScreenToWorldPoint({0, h, z}).xy();
  out.topRight = cam->ScreenToWorldPoint({w, h, z}).xy();
  out.bottomRight = cam->ScreenToWorldPoint({w, 0, z}).xy();
  return true;
}

void CaneraEffect::Lay(const Ref<EdgeCollider2D>& collider, Vec2 from, Vec2 to) {
  if (EdgeCollider2D* c = collider.get()) c->SetPoints({from, to});
}

void CaneraEffect::AddColliderOnCamera_Down() {
  Corners c;
  if (CameraCorners(c)) Lay(colDown, c.bottomLeft, c.bottomRight);
}

void CaneraEffect::AddColliderOnCamera_Left() {
  Corners c;
  if (CameraCorners(c)) Lay(colLeft, c.bottomLeft, c.topLeft);
}

void CaneraEffect::AddColliderOnCamera_Right() {
  Corners c;
  if (CameraCorners(c)) Lay(colRight, c.bottomRight, c.topRight);
}

}  // namespace zv
