// Shared by the window backend's tests: SDL's drivers for drawing without a display, and a
// decoded screenshot with pixel probes in the game's screen coordinates.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/present/Color.h"
#include "platform/present/Rect.h"

namespace zv::sdltest {

inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A decoded PNG as RGBA bytes.
struct Picture {
  int width = 0, height = 0;
  std::vector<Uint8> rgba;

  static Picture Load(const std::string& path) { return Decode(IMG_Load(path.c_str())); }
  static Picture FromPng(const std::string& png) {
    return Decode(IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1));
  }
  // Takes `loaded` (null: an empty picture).
  static Picture Decode(SDL_Surface* loaded) {
    Picture p;
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      p.rgba.insert(p.rgba.end(), row, row + 4 * s->w);
    }
    SDL_FreeSurface(s);
    return p;
  }
  // The pixel at a screen point of the game (origin bottom-left).
  std::array<int, 3> At(Vec2 screen) const {
    const int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
    const Uint8* p = &rgba[4 * (static_cast<std::size_t>(y) * width + x)];
    return {p[0], p[1], p[2]};
  }
};

inline std::array<int, 3> Rgb(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

inline bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

inline std::string Show(std::array<int, 3> c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// Pixels inside `r` that differ clearly from its lower-left corner pixel.
inline int Marked(const Picture& p, const Rect& r) {
  const auto ground = p.At({r.x + 1, r.y + 1});
  int n = 0;
  for (float y = r.y + 1; y < r.yMax() - 1; ++y)
    for (float x = r.x + 1; x < r.xMax() - 1; ++x)
      if (!Near(p.At({x, y}), ground, 40)) ++n;
  return n;
}

}  // namespace zv::sdltest
