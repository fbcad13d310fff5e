// One texture that holds many small pictures (the discs, the corners of rounded rectangles,
// the text), so that a frame draws from a single texture: with a GPU renderer consecutive
// pictures then go out as one draw call instead of one bind and one call each. Pictures are
// packed on shelves and never moved; the space of dropped ones comes back only when the whole
// atlas is emptied (Reset), which its users do between frames when it is full. Owns its
// texture; main thread; the renderer must outlive it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

class TextureAtlas {
 public:
  // A square of `side` pixels (a power of two, so that texture coordinates are exact).
  explicit TextureAtlas(SDL_Renderer* renderer, int side = 2048);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Copies the surface's pixels in (any format SDL converts from) and answers where they lie
  // (pixels of the atlas); nothing when they do not fit (too large, or the atlas is full:
  // `full()` then says so).
  std::optional<SDL_Rect> Add(SDL_Surface* pixels);
  // Forgets every picture (their places may be reused at once): between frames only.
  void Reset();

  SDL_Texture* texture() const { return texture_; }
  int side() const { return side_; }
  bool full() const { return full_; }
  // Counts every change of the texture's pixels: a frame drawn from an atlas that changed
  // since the last one is not the same picture even if its drawing calls are.
  std::uint64_t generation() const { return generation_; }
  // A 2 × 2 block of opaque white, for flat colours drawn from the atlas (its centre is
  // sampled, so filtering never reaches a neighbour).
  SDL_FRect white() const;

 private:
  struct Shelf {
    int y, height, x;
  };

  SDL_Texture* texture_ = nullptr;
  int side_;
  std::vector<Shelf> shelves_;
  int top_ = 0;  // first row below the last shelf
  bool full_ = false;
  std::uint64_t generation_ = 0;
};

}  // namespace zv
