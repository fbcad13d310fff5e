// The browser build has no SDL2_image, and a file in the page's memory would reach nobody:
// the browser takes the page's screenshots.
#include "platform/sdl/Screenshot.h"

namespace zv {

bool Screenshot::Encode(SDL_Renderer*, const ViewRect&, std::string&, std::string& error) {
  error = "screenshots are the browser's in the web build";
  return false;
}

}  // namespace zv
