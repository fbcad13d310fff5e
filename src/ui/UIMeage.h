// Picks how the interface scales with the screen: tall phones follow the width, squarer
// screens (tablets) the height, chosen once from the camera's aspect ratio at start.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Camera;
class CanvasScaler;

class UIMeage : public Component {
 public:
  // ---- scene values ----
  Ref<Camera> mainCamera;
  Ref<CanvasScaler> can;

  void OnStart() override { CheckIphone(); }

  // Sets the scaler's width-or-height match: 0 for device classes 0 and 1, 1 for class 2.
  void CheckIphone();
  // The device class of the camera's aspect ratio (see DeviceClass).
  int GetDeviceId() const;
  // r = longer side ÷ shorter side, compared in single precision: 0 for 1.7 < r < 1.8,
  // 1 for 2.1 < r < 2.2, 2 for r = 1.6, 1.3 < r < 1.5 or r < 1.3, else 0.
  static int DeviceClass(float r);
};

}  // namespace zv
