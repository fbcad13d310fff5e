/*
 * Lays the chosen border walls by turning the corners of the main camera's rectangle into world
 * points and stretching an edge collider between two of them. This happens once at creation, so a
 * camera changed later leaves the walls where they are until an Add method is called again.
 */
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
  // The corners of the camera's own rectangle, which is the whole screen unless the layout
  // gives the camera a part of it.
  const Rect r = cam->pixelRect();
  // Without perspective the visible width and height are the same at every depth, so the near
  // plane serves; this is why other cameras are refused above.
  const float z = cam->nearClipPlane;
  out.bottomLeft = cam->ScreenToWorldPoint({r.xMin(), r.yMin(), z}).xy();
  out.topLeft = cam->ScreenToWorldPoint({r.xMin(), r.yMax(), z}).xy();
  out.topRight = cam->ScreenToWorldPoint({r.xMax(), r.yMax(), z}).xy();
  out.bottomRight = cam->ScreenToWorldPoint({r.xMax(), r.yMin(), z}).xy();
  return true;
}

void CaneraEffect::Lay(const Ref<EdgeCollider2D>& collider, Vec2 from, Vec2 to) {
  if (EdgeCollider2D* c = collider.get()) c->SetPoints({from, to});
}

void CaneraEffect::AddColliderOnCamera_Down() {
  Corners c;
  // The corners are filled in only on success, so a failure leaves the collider's old points.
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
