/*
 * Recomputes the camera's rectangle from the current screen, on creation and again each frame, and
 * keeps no state between passes. Fit turns the band heights from canvas units into pixels, Layout
 * picks the rectangle, and BandDrop measures the gap left above it. That gap, back in canvas
 * units, lowers the top band and sizes the spare roots.
 */
#include "game/FieldView.h"

#include <algorithm>
#include <cmath>

#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Screen.h"

namespace zv {

Rect FieldView::Layout(int width, int height, const Rect& safeArea, float bandPixels, float topPixels) const {
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  const float band = std::round(std::max(bandPixels, 0.0f));
  // Left and bottom round up, right and top round down, so a fractional safe area never lets the
  // camera out of it.
  const float left = std::ceil(std::max(safeArea.xMin(), 0.0f)),
              right = std::floor(std::min(safeArea.xMax(), w));
  const float bottom = std::ceil(std::max(safeArea.yMin(), 0.0f)) + band;
  const float top = std::floor(std::min(safeArea.yMax(), h));
  const float roomW = std::max(right - left, 1.0f);
  // The tallest camera whose part below `reach` stays under the top band, and inside the safe area.
  const float clear = top - std::round(std::max(topPixels, 0.0f)) - bottom;
  // With clear 2050 and reach 0.8 this gives 2562, which the room between the bands then caps.
  const float roomH = std::max(std::min(top - bottom, std::floor(clear / Reach())), 1.0f);
  const float a = aspect > 0 ? aspect : 1.0f;
  if (roomW <= roomH * a) {
    // Taller than the window: the whole width, on the banner band; the rest goes above.
    const float camH = std::max(1.0f, std::floor(roomW / a));
    // For a 1080 x 2400 screen at 9:16, fully safe, with a bottom band of 150 and a top one of
    // 200: 1080 / 0.5625 gives {0, 150, 1080, 1920}. BandDrop then finds 2200 - 2070 = 130.
    return {left, bottom, roomW, camH};
  }
  // Wider: the whole height the bands leave, centred; the sides show the background.
  const float camW = std::min(roomW, std::ceil(roomH * a));
  return {left + std::floor((roomW - camW) / 2), bottom, camW, roomH};
}

float FieldView::BandDrop(const Rect& camera, const Rect& safeArea, float topPixels) const {
  const float clearLine = camera.y + Reach() * camera.height;
  const float bandBottom = std::floor(safeArea.yMax()) - std::round(std::max(topPixels, 0.0f));
  return std::max(0.0f, std::floor(bandBottom - clearLine));
}

float FieldView::Reach() const { return reach > 0 && reach <= 1 ? reach : 1.0f; }

void FieldView::OnCreate() { Fit(); }

void FieldView::OnFrame() { Fit(); }

void FieldView::Fit() {
  Camera* camera = GetComponent<Camera>();
  if (!camera) return;
  const Screen& screen = Screen::Current();
  const CanvasScaler* units = scaler.get();
  const float scale = units ? units->scaleFactor() : 1.0f;
  const Rect r =
      Layout(screen.width(), screen.height(), screen.safeArea(), bottomBand * scale, topBand * scale);
  const auto w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  camera->rect = {r.x / w, r.y / h, r.width / w, r.height / h};
  // Layout and BandDrop work in pixels, while the offsets below are in canvas units.
  const float drop = BandDrop(r, screen.safeArea(), topBand * scale) / scale;
  for (const Ref<RectTransform>& root : topBandRoots)
    if (RectTransform* t = root.get()) t->SetOffsets(t->offsetMin(), {t->offsetMax().x, -drop});
  const float safeHeight = screen.safeArea().height / scale;
  for (const Ref<RectTransform>& root : spareRoots) {
    RectTransform* t = root.get();
    if (!t) continue;
    t->SetOffsets({t->offsetMin().x, safeHeight - drop}, {t->offsetMax().x, 0});
    const bool fits = drop >= spareMinHeight;
    // Switched only on a change, not every frame.
    if (t->object().activeSelf() != fits) t->object().SetActive(fits);
  }
}

}  // namespace zv
