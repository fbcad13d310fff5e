// Asks for the phone to be turned upright when the field would be too narrow to play: a phone
// on its side hands the game a portrait view squeezed into the screen's short side, and under
// 300 points (CSS px) across the field's numbers and the buttons no longer fit a finger. The
// notice lies over the game and takes no touch; it goes as soon as the view is wide enough.
// Main thread.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class UprightNotice : public Component {
 public:
  // ---- scene values ----
  ObjectRef notice;            // shown while the field is too narrow
  float minFieldPoints = 300;  // the least width of the field, in points of the window system

  // Whether a field `fieldPixels` wide on a screen of `pixelsPerPoint` is too narrow.
  static bool TooNarrow(float fieldPixels, float pixelsPerPoint, float minPoints);

  void OnFrame() override;
};

}  // namespace zv
