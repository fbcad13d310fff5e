// What the renderer has drawn in one rectangle of its target, as the bytes of a PNG file
// (the caller writes them, whole or not at all).
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/Letterbox.h"

namespace zv {

class Screenshot {
 public:
  // Reads `view` (drawable pixels) from the renderer's back buffer — call after drawing and
  // before presenting — and encodes it into `png` as an RGB PNG of the view's size. Returns
  // false with the reason in `error` when it cannot.
  static bool Encode(SDL_Renderer* renderer, const ViewRect& view, std::string& png, std::string& error);
};

}  // namespace zv
