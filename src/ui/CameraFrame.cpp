/*
 * Copies the main camera's rectangle into the anchors of its own RectTransform, once on creation
 * and again each frame.
 */
#include "ui/CameraFrame.h"

#include "platform/present/Camera.h"
#include "platform/present/RectTransform.h"

namespace zv {

void CameraFrame::OnCreate() {
  rect_ = GetComponent<RectTransform>();
  Fit();
}

void CameraFrame::OnFrame() { Fit(); }

void CameraFrame::Fit() {
  RectTransform* rect = rect_.get();
  const Camera* camera = Camera::Main();
  if (!rect || !camera) return;
  const Rect r = camera->rect;
  // Anchors take two corners where the camera gives a corner and a size: x 0.25 and width 0.5
  // become 0.25 to 0.75.
  rect->anchorMin = {r.x, r.y};
  rect->anchorMax = {r.x + r.width, r.y + r.height};
}

}  // namespace zv
