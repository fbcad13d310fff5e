// Writes what the renderer has drawn in one rectangle of its target as a PNG file.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/Letterbox.h"

namespace zv {

class Screenshot {
 public:
  // Reads `view` (drawable pixels) from the renderer's back buffer — call after drawing and
  // before presenting — and writes it to `path` as an RGB PNG of the view's size. Returns
  // false with the reason in `error` when it cannot.
  static bool Save(SDL_Renderer* renderer, const ViewRect& view, const std::string& path, std::string& error);
};

}  // namespace zv
