// Back buffer to PNG through SDL2_image.
#include "platform/sdl/Screenshot.h"

#ifndef __EMSCRIPTEN__
#include <SDL_image.h>
#endif

#include <memory>

namespace zv {

#ifdef __EMSCRIPTEN__
// The browser build has no SDL2_image, and a file in the page's memory would reach nobody:
// the browser takes the page's screenshots.
bool Screenshot::Save(SDL_Renderer*, const ViewRect&, const std::string&, std::string& error) {
  error = "screenshots are the browser's in the web build";
  return false;
}
#else
bool Screenshot::Save(SDL_Renderer* renderer, const ViewRect& view, const std::string& path,
                      std::string& error) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 24, SDL_PIXELFORMAT_RGB24), &SDL_FreeSurface);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  // SDL reads relative to the viewport when given none: set it to the view, read all of it.
  SDL_Rect old;
  SDL_RenderGetViewport(renderer, &old);
  const SDL_Rect viewport{view.x, view.y, view.w, view.h};
  SDL_RenderSetViewport(renderer, &viewport);
  const int read =
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch);
  SDL_RenderSetViewport(renderer, &old);
  if (read != 0) {
    error = SDL_GetError();
    return false;
  }
  if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}
#endif

}  // namespace zv
