// Text through SDL2_ttf: fonts opened per size, and each distinct text rendered once, in its
// colour, into the atlas (or a texture of its own when it does not fit there), which the
// caller places (and fades with alpha modulation; a colour baked in costs nothing per draw, a
// tint does with the software renderer). Pictures not asked for during a few frames are
// dropped, so a changing score does not pile them up; asking for a cached one allocates
// nothing. Owns its fonts and own textures; main thread; needs TTF_Init, and the renderer
// and atlas to outlive it.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sdl/FontLocator.h"
#include "platform/sdl/TextureAtlas.h"

namespace zv {

class TextPainter {
 public:
  enum class Align { Left, Center, Right };

  struct Image {
    SDL_Texture* texture = nullptr;  // null: nothing to draw
    SDL_Rect src{};                  // where in the texture
    int width = 0, height = 0;       // pixels
  };

  // Without files, every text answers an empty image.
  TextPainter(SDL_Renderer* renderer, TextureAtlas& atlas, std::optional<FontFiles> files);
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
  // Forgets the pictures kept in the atlas (it is being emptied): between frames.
  void ForgetAtlas();

  std::size_t textureCount() const { return images_.size(); }
  // Seconds spent making text pictures so far (profiling).
  double renderSeconds() const { return renderSeconds_; }
  // Counts the pictures made so far: a new one may reuse the texture of one dropped.
  std::uint64_t made() const { return made_; }

 private:
  struct Key {
    std::string text;
    int points = 0, wrapWidth = 0;
    bool bold = false;
    Align align = Align::Left;
    std::uint32_t rgb = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Cached {
    Image image;
    bool own = false;  // its texture is its own, not the atlas
    std::int64_t lastUsed = 0;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::int64_t lastUsed = 0;
  };
  TTF_Font* FontFor(int points, bool bold);

  Image Render(const Key& key);

  SDL_Renderer* renderer_;
  TextureAtlas& atlas_;
  std::optional<FontFiles> files_;
  float lineHeightPerPoint_ = 1;
  std::int64_t frame_ = 0;
  std::uint64_t made_ = 0;
  double renderSeconds_ = 0;
  std::unordered_map<Key, Cached, KeyHash> images_;
  Key probe_;  // the key looked up, kept so that its text's buffer is reused
  std::map<std::pair<int, bool>, OpenFont> fonts_;
};

}  // namespace zv
