// Places the main camera's rectangle on the screen so that the field's fixed window on the
// world (its width, floor and lose line never change) is as large as the screen allows, with
// nothing over it: inside the safe area, above the banner band at the bottom and below the
// band at the top (the score's and the buttons'), which may overlap only the camera's top
// above `reach`. On a screen taller than that the camera takes the whole safe width and
// stands on the banner band, and the band at the top comes down to sit on the field: the
// height left over lies above the score, and the buttons stay within the thumb's reach. On a
// wider screen the camera takes the whole height the bands leave, centred, and the sides show
// the background. Runs when created (before the walls are fitted) and every frame after, so a
// resized window or a turned phone is followed.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Rect.h"
#include "platform/present/RectTransform.h"

namespace zv {

class Camera;

class FieldView : public Component {
 public:
  // Scene values. The camera's world window, width : height (> 0).
  float aspect = 9.0f / 16.0f;
  // Height of the band kept free at the bottom of the safe area, in canvas units of `scaler`
  // (a canvas scaled as the ads' canvas is; without one, units are pixels).
  float bottomBand = 0;
  // Height of the band kept free at the top of the safe area, same units, and the fraction of
  // the camera's height, from its bottom, that must stay below it (0 < reach ≤ 1): the band
  // may lie over the camera's top above that.
  float topBand = 0;
  float reach = 1;
  Ref<CanvasScaler> scaler;
  // The roots of the band at the top (full-screen rectangles under `scaler`'s canvas, fitted
  // to the safe area), whose top edge this lowers by the height left over. Not owned.
  std::vector<Ref<RectTransform>> topBandRoots;
  // Roots like those that this fits to the height left over above the band instead, shown only
  // while that height is at least `spareMinHeight` (canvas units). Not owned.
  std::vector<Ref<RectTransform>> spareRoots;
  float spareMinHeight = 0;

  // The camera's rectangle in screen pixels for a screen of `width` × `height` pixels with
  // the given safe area, a bottom band of `bandPixels` and a top band of `topPixels`: whole
  // pixels, and never narrower than `aspect` (so the walls laid on its borders are at least
  // as far apart as the field is wide).
  Rect Layout(int width, int height, const Rect& safeArea, float bandPixels, float topPixels = 0) const;
  // How far, in pixels, the top band may come down from the top of `safeArea` onto the camera
  // at `camera` (a rectangle from Layout): 0 when the camera already reaches the band.
  float BandDrop(const Rect& camera, const Rect& safeArea, float topPixels) const;

  void OnCreate() override;
  void OnFrame() override;

 private:
  float Reach() const;  // `reach`, or 1 when it is out of range
  void Fit();
};

}  // namespace zv
