// Icon drawing: SDL's software renderer on a surface of the icon's size, the game's disc and
// text painters on it, then the screenshot writer.
#include "platform/sdl/IconPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/DrawBatch.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextPainter.h"
#include "platform/sdl/TextureAtlas.h"

namespace zv {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// SDL_ttf for the painters' lifetime (TTF_Init counts its callers).
struct TtfSession {
  const bool ok = TTF_Init() == 0;
  ~TtfSession() {
    if (ok) TTF_Quit();
  }
};

}  // namespace

bool IconPainter::Draw(int size, Color background, const Disc& disc, std::string& png, std::string& error) {
  if (size < kMinSize || size > kMaxSize) {
    error =
        "the icon's size must be " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) + " pixels";
    return false;
  }
  const TtfSession ttf;
  if (!ttf.ok) {
    error = std::string("SDL_ttf does not start: ") + TTF_GetError();
    return false;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
      SDL_CreateSoftwareRenderer(surface.get()), &SDL_DestroyRenderer);
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
  const SDL_Color bg = ToSdl(background);
  SDL_SetRenderDrawColor(renderer.get(), bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer.get());
  {
    // Scoped: the painters' textures go before their renderer.
    TextureAtlas atlas(renderer.get(), 1024);
    DrawBatch batch(renderer.get());
    batch.Begin();
    ShapePainter shapes(renderer.get(), batch, atlas);
    TextPainter text(renderer.get(), atlas, FontLocator::GameFont());
    const float half = static_cast<float>(size) / 2;
    const float radius = 0.4f * static_cast<float>(size);
    shapes.Ball({half, half}, radius, ToSdl(disc.fill));
    // The label's line height relative to the radius, as the field sizes a ball's number.
    const float share = disc.label.size() >= 4 ? 0.62f : disc.label.size() == 3 ? 0.8f : 0.95f;
    const TextPainter::Image label = text.Get(disc.label, radius * share, true, ToSdl(disc.ink));
    if (label.texture) {
      const SDL_FRect at{half - static_cast<float>(label.width) / 2,
                         half - static_cast<float>(label.height) / 2, static_cast<float>(label.width),
                         static_cast<float>(label.height)};
      batch.Image(label.texture, label.src, at, {255, 255, 255, 255});
    } else if (!disc.label.empty()) {
      error = "no font to write the label with (install " + std::string(FontLocator::kPackage) + ")";
      return false;
    }
    batch.End(false, 0);
  }
  return Screenshot::Encode(renderer.get(), ViewRect{0, 0, size, size}, png, error);
}

}  // namespace zv
