// Text through SDL2_ttf: fonts opened per size, and each distinct text rendered once, in its
// colour, into a texture that the caller places (and fades with alpha modulation; a colour
// baked in costs nothing per draw, a tint does with the software renderer). Textures not
// asked for during a few frames are dropped, so a changing score does not pile up textures.
// Owns its fonts and textures; main thread; needs TTF_Init and the renderer to outlive it.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sdl/FontLocator.h"

namespace zv {

class TextPainter {
 public:
  enum class Align { Left, Center, Right };

  struct Image {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    int width = 0, height = 0;       // pixels
  };

  // Without files, every text answers an empty image.
  TextPainter(SDL_Renderer* renderer, std::optional<FontFiles> files);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  bool available() const { return files_.has_value(); }

  // `text` (UTF-8) in `color` (its alpha is left to the caller), lines `lineHeight` pixels
  // apart, broken at "\n" and, when `wrapWidth` is above 0, between words to fit that many
  // pixels; each line aligned within the block. The texture stays valid until the next EndFrame.
  Image Get(const std::string& text, float lineHeight, bool bold, SDL_Color color, int wrapWidth = 0,
            Align align = Align::Left);

  // Ends a frame: drops what has not been used lately.
  void EndFrame();
  // Drops every texture and font.
  void Clear();

  std::size_t textureCount() const { return images_.size(); }

 private:
  struct Cached {
    Image image;
    std::int64_t lastUsed = 0;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::int64_t lastUsed = 0;
  };
  TTF_Font* FontFor(int points, bool bold);

  SDL_Renderer* renderer_;
  std::optional<FontFiles> files_;
  float lineHeightPerPoint_ = 1;
  std::int64_t frame_ = 0;
  std::unordered_map<std::string, Cached> images_;
  std::map<std::pair<int, bool>, OpenFont> fonts_;
};

}  // namespace zv
