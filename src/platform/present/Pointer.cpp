// Latching of the primary pointer's raw state into per-frame answers.
#include "platform/present/Pointer.h"

#include <utility>

namespace zv {

// Raw reports gather in pending flags until BeginFrame moves them into the frame's answers and
// empties them.
void Pointer::SetRaw(PointerPhase phase, Vec2 screen) {
  rawPosition_ = screen;
  switch (phase) {
    case PointerPhase::Down:
      pendingDown_ = true;
      rawHeld_ = true;
      break;
    case PointerPhase::Move: rawHeld_ = true; break;
    case PointerPhase::Up:
      pendingUp_ = true;
      rawHeld_ = false;
      break;
  }
}

void Pointer::BeginFrame() {
  down_ = std::exchange(pendingDown_, false);
  up_ = std::exchange(pendingUp_, false);
  held_ = rawHeld_;
  position_ = rawPosition_;
}

void Pointer::OnClear() {
  // Pending edges go too, or a press reported before the clear would show in the next frame.
  rawHeld_ = pendingDown_ = pendingUp_ = false;
  down_ = up_ = held_ = false;
}

}  // namespace zv
