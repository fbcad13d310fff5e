/*
 * Each frame turns the main camera's pixel width into points and shows or hides the notice to
 * match.
 */
#include "ui/UprightNotice.h"

#include "platform/engine/SceneObject.h"
#include "platform/present/Camera.h"
#include "platform/present/Screen.h"

namespace zv {

bool UprightNotice::TooNarrow(float fieldPixels, float pixelsPerPoint, float minPoints) {
  // At 3 pixels per point, 840 pixels make 280 points, under 300. A width of zero or less is never
  // narrow; a scale of zero or less counts as 1.
  return fieldPixels > 0 && fieldPixels / (pixelsPerPoint > 0 ? pixelsPerPoint : 1) < minPoints;
}

void UprightNotice::OnFrame() {
  SceneObject* shown = notice.get();
  const Camera* camera = Camera::Main();
  if (!shown || !camera) return;
  const bool narrow =
      TooNarrow(camera->pixelRect().width, Screen::Current().pixelsPerPoint(), minFieldPoints);
  if (shown->activeSelf() != narrow) shown->SetActive(narrow);
}

}  // namespace zv
