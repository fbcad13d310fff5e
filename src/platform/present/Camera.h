// The camera through which the world is seen. It sits at its object's position, looks along
// +z, and may be turned about z with its object. The main camera is the first shown camera
// whose object is tagged "MainCamera".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/present/Color.h"
#include "platform/present/Rect.h"

namespace zv {

class Camera : public Component {
 public:
  // Scene values.
  bool orthographic = true;
  // Half the visible height in world units (orthographic view).
  float orthographicSize = 5;
  // Vertical field of view in degrees (perspective view).
  float fieldOfView = 60;
  // Distances from the camera along its view, in world units.
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor = Color::Black();
  // The part of the screen the camera draws into, as fractions of the screen (x, y from the
  // bottom-left corner, width, height). The whole screen unless the scene's layout says
  // otherwise; the world is seen through this rectangle, and the rest of the screen shows
  // the background colour.
  Rect rect{0, 0, 1, 1};

  // The camera's rectangle in screen pixels, and its size.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen point (pixels of the whole screen, origin bottom-left; z = distance in front of the
  // camera in world units) to world point, and back (the answer's z is again the distance in
  // front). The centre of the camera's rectangle sees the camera's own position.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // The main camera of the current engine, or nullptr when none is shown. The pointer is
  // good for the calling code only; keep a Ref<Camera> across frames.
  static Camera* Main();

  static constexpr const char* kMainTag = "MainCamera";

  // Keep the engine's list of shown cameras, which Main searches instead of the whole scene.
  void OnShow() override;
  void OnHide() override;

 private:
  // World units per screen pixel at `depth` in front of the camera.
  float UnitsPerPixel(float depth) const;
};

}  // namespace zv
