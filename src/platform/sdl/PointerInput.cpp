// Mouse and touch events to pointer phases.
#include "platform/sdl/PointerInput.h"

#include "platform/present/Pointer.h"

namespace zv {
namespace {

Vec2 MouseAt(int x, int y, Vec2 scale) {
  return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

// Finger positions come normalised to the window (0..1).
Vec2 FingerAt(const SDL_TouchFingerEvent& f, const Letterbox& box) {
  // Scaled by the drawable size, so windowToDrawable is not applied to touches: 0.5 across a
  // 1080-pixel area is 540.
  return {f.x * static_cast<float>(box.drawableWidth()), f.y * static_cast<float>(box.drawableHeight())};
}

}  // namespace

void PointerInput::Report(PointerPhase phase, Pointer& pointer) {
  pointer.SetRaw(phase, last_);
  if (observer_) observer_(phase, last_);
}

void PointerInput::Press(Owner owner, Vec2 drawable, const Letterbox& box, Pointer& pointer) {
  const auto screen = box.ToScreen(drawable);
  // A press on a bar leaves no owner, which is what makes Handle pass over its later moves and
  // release.
  if (!screen) return;
  owner_ = owner;
  last_ = *screen;
  Report(PointerPhase::Down, pointer);
}

void PointerInput::Drag(Vec2 drawable, const Letterbox& box, Pointer& pointer) {
  last_ = box.ToScreenClamped(drawable);
  Report(PointerPhase::Move, pointer);
}

void PointerInput::Release(Vec2 drawable, const Letterbox& box, Pointer& pointer) {
  last_ = box.ToScreenClamped(drawable);
  // Cleared before the report, so an observer that asks held() during Up gets false.
  owner_ = Owner::None;
  Report(PointerPhase::Up, pointer);
}

bool PointerInput::Handle(const SDL_Event& event, const Letterbox& box, Vec2 windowToDrawable,
                          Pointer& pointer) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
      const Vec2 at = MouseAt(b.x, b.y, windowToDrawable);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        // While the mouse or a finger already holds the pointer, a new press is dropped but still
        // answered with true.
        if (owner_ == Owner::None) Press(Owner::Mouse, at, box, pointer);
      } else if (owner_ == Owner::Mouse) {
        Release(at, box, pointer);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      // Movement without an owned press changes nothing, so the pointer gets no hover positions.
      if (owner_ == Owner::Mouse)
        Drag(MouseAt(event.motion.x, event.motion.y, windowToDrawable), box, pointer);
      return true;
    case SDL_FINGERDOWN:
      if (owner_ == Owner::None) {
        Press(Owner::Touch, FingerAt(event.tfinger, box), box, pointer);
        // Press may have refused a touch on a bar, so the id is kept only when ownership was
        // taken; other fingers then fail the comparisons below.
        if (owner_ == Owner::Touch) finger_ = event.tfinger.fingerId;
      }
      return true;
    case SDL_FINGERMOTION:
      if (owner_ == Owner::Touch && event.tfinger.fingerId == finger_)
        Drag(FingerAt(event.tfinger, box), box, pointer);
      return true;
    case SDL_FINGERUP:
      if (owner_ == Owner::Touch && event.tfinger.fingerId == finger_)
        Release(FingerAt(event.tfinger, box), box, pointer);
      return true;
    default: return false;
  }
}

void PointerInput::Cancel(Pointer& pointer) {
  if (owner_ == Owner::None) return;
  // Up goes out at `last_`, as there is no event to take a position from. A real release arriving
  // later finds no owner and is ignored.
  owner_ = Owner::None;
  Report(PointerPhase::Up, pointer);
}

}  // namespace zv
