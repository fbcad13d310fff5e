// Turns SDL's mouse and touch events into the engine's primary pointer. Mouse button 0 (the
// left button) and the first finger down each can own the pointer, one at a time; a press on
// a letterbox bar is ignored together with its drags and release. Once a press inside the
// view owns the pointer, its drags and release are kept to the view's edge, so the game always
// sees the release. Mouse events that SDL makes up from touches are ignored (the touch itself
// counts). Main thread, between frames.
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/sdl/Letterbox.h"

namespace zv {

class Pointer;
enum class PointerPhase;

class PointerInput {
 public:
  // `windowToDrawable` converts window coordinates (mouse events) to drawable pixels, for
  // high-density displays where the two differ. Returns whether the event was about the pointer.
  bool Handle(const SDL_Event& event, const Letterbox& box, Vec2 windowToDrawable, Pointer& pointer);
  // Releases a held pointer where it was last seen (focus lost mid-press).
  void Cancel(Pointer& pointer);
  // Forgets the owner without telling the pointer (the engine that had it is gone).
  void Reset() { owner_ = Owner::None; }

  bool held() const { return owner_ != Owner::None; }

  // Told of every change handed to the pointer, after it (screen pixels, as Pointer::SetRaw
  // takes them): a recorder sees exactly what the game sees.
  void SetObserver(std::function<void(PointerPhase, Vec2)> observer) { observer_ = std::move(observer); }

 private:
  enum class Owner { None, Mouse, Touch };
  void Press(Owner owner, Vec2 drawable, const Letterbox& box, Pointer& pointer);
  void Drag(Vec2 drawable, const Letterbox& box, Pointer& pointer);
  void Release(Vec2 drawable, const Letterbox& box, Pointer& pointer);
  void Report(PointerPhase phase, Pointer& pointer);

  Owner owner_ = Owner::None;
  SDL_FingerID finger_ = 0;
  Vec2 last_;
  std::function<void(PointerPhase, Vec2)> observer_;
};

}  // namespace zv
