// Font and text-texture caches over SDL2_ttf.
#include "platform/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace zv {
namespace {

// Frames a text texture / a font may go unused before it is dropped.
constexpr std::int64_t kTextureFrames = 90;
constexpr std::int64_t kFontFrames = 600;
// Upper bound for the clamp in Get: a line height that needs more points still draws, only smaller
// than asked.
constexpr int kMaxPoints = 512;
// Sizes asked for are in line heights; this size measures the font's line height per point.
constexpr int kProbePoints = 100;

int WrappedAlign(TextPainter::Align a) {
  switch (a) {
    case TextPainter::Align::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextPainter::Align::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::optional<FontFiles> files)
    : renderer_(renderer), files_(std::move(files)) {
  // Every later use of files_ relies on Get returning early while it is empty, so FontFor may
  // dereference it unchecked.
  if (!files_) return;
  TTF_Font* probe = TTF_OpenFont(files_->regular.c_str(), kProbePoints);
  if (!probe) {
    Log::Error("no font: cannot open " + files_->regular + " (" + TTF_GetError() + "); no text is drawn");
    files_.reset();
    return;
  }
  // A probe 120 pixels high gives 1.2 pixels per point, so Get turns a line height of 36 into 30
  // points.
  lineHeightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / kProbePoints;
  TTF_CloseFont(probe);
}

TextPainter::~TextPainter() { Clear(); }

// The cached structs hold raw pointers, so each must be released before its map is emptied. Images
// handed out earlier dangle afterwards, while later Get calls simply fill the caches again.
void TextPainter::Clear() {
  for (auto& [key, c] : images_) SDL_DestroyTexture(c.image.texture);
  images_.clear();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

TTF_Font* TextPainter::FontFor(int points, bool bold) {
  auto it = fonts_.find({points, bold});
  if (it == fonts_.end()) {
    TTF_Font* font = TTF_OpenFont((bold ? files_->bold : files_->regular).c_str(), points);
    if (!font) return nullptr;
    // A family without a bold file still draws bold labels bold.
    if (bold && files_->bold == files_->regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    it = fonts_.emplace(std::pair{points, bold}, OpenFont{font, frame_}).first;
  }
  // Reached only when Get misses its texture cache, so a font can age out while its textures are
  // still being drawn; they do not depend on it.
  it->second.lastUsed = frame_;
  return it->second.font;
}

TextPainter::Image TextPainter::Get(const std::string& text, float lineHeight, bool bold, SDL_Color color,
                                    int wrapWidth, Align align) {
  // Written as a negation so that a NaN line height is refused too.
  if (!files_ || text.empty() || !(lineHeight >= 1)) return {};
  const int points =
      std::clamp(static_cast<int>(std::lround(lineHeight / lineHeightPerPoint_)), 1, kMaxPoints);
  wrapWidth = std::max(wrapWidth, 0);
  // White "Go" at 30 points, bold, unwrapped and left-aligned ends in "30b0/0#16777215" after the
  // separator. Alpha is left out, so a fading label keeps one texture.
  std::string key = text;
  key += '\x1f';
  key += std::to_string(points) + (bold ? "b" : "r") + std::to_string(wrapWidth) + "/" +
         std::to_string(static_cast<int>(align)) + "#" +
         std::to_string((static_cast<unsigned>(color.r) << 16) | (static_cast<unsigned>(color.g) << 8) |
                        color.b);
  if (auto it = images_.find(key); it != images_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  TTF_Font* font = FontFor(points, bold);
  if (!font) return {};
  // The alignment is state of the shared font, so it is set before each rendering.
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
      font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255}, static_cast<Uint32>(wrapWidth));
  Image image;
  if (surface) {
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    SDL_FreeSurface(surface);
  }
  if (image.texture) {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  }
  // Cached even when empty, so that a text the font cannot render is not retried every frame.
  images_.emplace(std::move(key), Cached{image, frame_});
  return image;
}

void TextPainter::EndFrame() {
  ++frame_;
  std::erase_if(images_, [this](auto& entry) {
    // A texture last used in frame 10 survives up to frame 100 and goes at 101.
    if (frame_ - entry.second.lastUsed <= kTextureFrames) return false;
    SDL_DestroyTexture(entry.second.image.texture);
    return true;
  });
  std::erase_if(fonts_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kFontFrames) return false;
    TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zv
