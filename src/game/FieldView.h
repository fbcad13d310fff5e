// Places the main camera's rectangle on the screen so that the field's fixed window on the
// world (its width, floor and lose line never change) is as large as the screen allows, with
// nothing over it: inside the safe area, above the banner band at the bottom. On a screen
// taller than the window the camera takes the whole safe width and stands on the banner band,
// and the height left over goes to the band above it (the score's); on a wider one it takes
// the whole height above the banner band, centred, and the sides show the background. Runs when created (before the walls are
// fitted) and every frame after, so a resized window or a turned phone is followed.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Rect.h"

namespace zv {

class Camera;

class FieldView : public Component {
 public:
  // Scene values. The camera's world window, width : height (> 0).
  float aspect = 9.0f / 16.0f;
  // Height of the band kept free at the bottom of the safe area, in canvas units of `scaler`
  // (a canvas scaled as the ads' canvas is; without one, units are pixels).
  float bottomBand = 0;
  Ref<CanvasScaler> scaler;

  // The camera's rectangle in screen pixels for a screen of `width` × `height` pixels with
  // the given safe area and a band of `bandPixels`: whole pixels, and never narrower than
  // `aspect` (so the walls laid on its borders are at least as far apart as the field is wide).
  Rect Layout(int width, int height, const Rect& safeArea, float bandPixels) const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  void Fit();
};

}  // namespace zv
