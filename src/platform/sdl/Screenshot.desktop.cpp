// Back buffer to PNG bytes through SDL2_image, into memory.
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <memory>

namespace zv {
namespace {

// An SDL stream that appends whatever is written to a string; it cannot seek or be read.
std::string& Target(SDL_RWops* rw) { return *static_cast<std::string*>(rw->hidden.unknown.data1); }
size_t Append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Target(rw).append(static_cast<const char*>(data), size * count);
  return count;
}
Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  if (offset == 0 && whence != RW_SEEK_SET) return static_cast<Sint64>(Target(rw).size());  // tell
  return SDL_SetError("a PNG in memory is written front to back");
}
Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Target(rw).size()); }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int Close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool EncodePng(SDL_Surface* surface, std::string& png, std::string& error) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  png.clear();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &png;
  rw->size = Size;
  rw->seek = Seek;
  rw->read = NoRead;
  rw->write = Append;
  rw->close = Close;
  const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;  // 1: closes (frees) the stream
  if (!ok) error = IMG_GetError();
  return ok;
}

}  // namespace

bool Screenshot::Encode(SDL_Renderer* renderer, const ViewRect& view, std::string& png, std::string& error) {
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
  return EncodePng(surface.get(), png, error);
}

}  // namespace zv
