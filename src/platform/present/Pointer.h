// The primary pointer (first touch, or mouse button 0), sampled once per frame.
// The backend reports raw changes between frames with SetRaw; BeginFrame latches them, so
// during a frame the answers below stay fixed and each edge lasts exactly one frame.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace zv {

enum class PointerPhase {
  Down,  // pressed
  Move,  // held, possibly moved
  Up,    // released
};

class Pointer : public EngineSystem {
 public:
  explicit Pointer(Engine& /*engine*/) {}

  // Backend and driver, between frames. `screen` is in pixels, origin bottom-left.
  // The pointer stays as last set: held after Down or Move, free after Up. A press and a
  // release reported before the same frame both show in that frame (a quick tap).
  void SetRaw(PointerPhase phase, Vec2 screen);

  // For the current frame.
  bool downThisFrame() const { return down_; }
  bool upThisFrame() const { return up_; }
  // Held, the frame of the press included, the frame of the release not.
  bool held() const { return held_; }
  // Last reported position, in screen pixels; stays after a release.
  Vec2 position() const { return position_; }

  void BeginFrame() override;
  void OnClear() override;

  // The current engine's pointer (main thread).
  static Pointer& Current() { return Engine::Current().System<Pointer>(); }

 private:
  bool rawHeld_ = false, pendingDown_ = false, pendingUp_ = false;
  Vec2 rawPosition_;
  bool down_ = false, up_ = false, held_ = false;
  Vec2 position_;
};

}  // namespace zv
