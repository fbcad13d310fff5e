// Shelf packing into one streaming-free texture, each picture with a clear border.
#include "platform/sdl/TextureAtlas.h"

#include <algorithm>
#include <vector>

namespace zv {
namespace {

// A clear pixel around every picture: filtering at a picture's edge (a scaled or turned
// label) then blends towards transparency, never into its neighbour.
constexpr int kBorder = 1;
constexpr int kWhiteSide = 4;

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int side) : side_(side) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    while (side_ > info.max_texture_width || side_ > info.max_texture_height) side_ /= 2;
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side_, side_);
  if (!texture_) return;
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  Reset();
}

TextureAtlas::~TextureAtlas() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void TextureAtlas::Reset() {
  shelves_.clear();
  top_ = 0;
  full_ = false;
  ++generation_;
  if (!texture_) return;
  // The white block first, so it always has its place.
  SDL_Surface* white =
      SDL_CreateRGBSurfaceWithFormat(0, kWhiteSide, kWhiteSide, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!white) return;
  SDL_FillRect(white, nullptr, 0xffffffffu);
  Add(white);
  SDL_FreeSurface(white);
}

SDL_FRect TextureAtlas::white() const {
  // The white block is the first picture: at (kBorder, kBorder), kWhiteSide square.
  const float side = static_cast<float>(side_);
  const float at = static_cast<float>(kBorder + 1);
  return {at / side, at / side, static_cast<float>(kWhiteSide - 2) / side,
          static_cast<float>(kWhiteSide - 2) / side};
}

std::optional<SDL_Rect> TextureAtlas::Add(SDL_Surface* pixels) {
  if (!texture_ || !pixels) return std::nullopt;
  const int w = pixels->w + 2 * kBorder, h = pixels->h + 2 * kBorder;
  // Larger than a quarter of the atlas: one such picture would crowd out dozens of others.
  if (w > side_ / 2 || h > side_ / 4) return std::nullopt;
  Shelf* shelf = nullptr;
  for (Shelf& s : shelves_)
    if (h <= s.height && s.x + w <= side_ && (!shelf || s.height < shelf->height)) shelf = &s;
  if (!shelf) {
    if (top_ + h > side_) {
      full_ = true;
      return std::nullopt;
    }
    // Rounded up, so that pictures of nearly one height share a shelf.
    const int height = std::min(side_ - top_, (h + 7) / 8 * 8);
    shelves_.push_back({top_, height, 0});
    top_ += height;
    shelf = &shelves_.back();
  }
  SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!padded) return std::nullopt;
  SDL_FillRect(padded, nullptr, 0);
  SDL_Rect inside{kBorder, kBorder, pixels->w, pixels->h};
  SDL_BlendMode mode;
  SDL_GetSurfaceBlendMode(pixels, &mode);
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(pixels, nullptr, padded, &inside);
  SDL_SetSurfaceBlendMode(pixels, mode);
  const SDL_Rect place{shelf->x, shelf->y, w, h};
  const bool copied = SDL_UpdateTexture(texture_, &place, padded->pixels, padded->pitch) == 0;
  SDL_FreeSurface(padded);
  if (!copied) return std::nullopt;
  shelf->x += w;
  ++generation_;
  return SDL_Rect{place.x + kBorder, place.y + kBorder, pixels->w, pixels->h};
}

}  // namespace zv
