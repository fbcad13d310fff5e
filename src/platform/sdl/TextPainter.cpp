// Font and text-texture caches over SDL2_ttf.
#include "platform/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/Log.h"

namespace zv {
namespace {

// Frames a text texture / a font may go unused before it is dropped.
constexpr std::int64_t kTextureFrames = 90;
// Longer than for pictures, since a font is needed again whenever a new text of its size appears,
// such as a changing number.
constexpr std::int64_t kFontFrames = 600;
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

// Mixes in every field that equality compares. A field added to Key should be added here as well,
// or keys differing only in it will share a bucket.
std::size_t TextPainter::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  for (std::size_t v :
       {static_cast<std::size_t>(k.points), static_cast<std::size_t>(k.wrapWidth),
        static_cast<std::size_t>(k.bold), static_cast<std::size_t>(k.align), static_cast<std::size_t>(k.rgb)})
    h = h * 1000003u ^ v;
  return h;
}

TextPainter::TextPainter(SDL_Renderer* renderer, TextureAtlas& atlas, std::optional<FontFiles> files)
    : renderer_(renderer), atlas_(atlas), files_(std::move(files)) {
  if (!files_) return;
  TTF_Font* probe = TTF_OpenFont(files_->regular.c_str(), kProbePoints);
  if (!probe) {
    Log::Error("no font: cannot open " + files_->regular + " (" + TTF_GetError() + "); no text is drawn");
    // From here on it is as if no files had been given: available() answers false and Get returns
    // empty images.
    files_.reset();
    return;
  }
  // Lets Get turn pixels into points. If the probe is 118 pixels high at 100 points, the ratio is
  // 1.18, and a line height of 24 asks for 24 / 1.18, rounded to 20 points.
  lineHeightPerPoint_ = static_cast<float>(TTF_FontHeight(probe)) / kProbePoints;
  TTF_CloseFont(probe);
}

TextPainter::~TextPainter() { Clear(); }

// Closes fonts through SDL_ttf, and the destructor comes here too, so this object must go before
// TTF_Quit. Pictures in the atlas are only forgotten, as their texture is not ours to destroy.
void TextPainter::Clear() {
  for (auto& [key, c] : images_)
    if (c.own) SDL_DestroyTexture(c.image.texture);
  images_.clear();
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  fonts_.clear();
}

// Dereferences `files_`, so it may be called only when there are files; Get checks that first.
TTF_Font* TextPainter::FontFor(int points, bool bold) {
  auto it = fonts_.find({points, bold});
  if (it == fonts_.end()) {
    TTF_Font* font = TTF_OpenFont((bold ? files_->bold : files_->regular).c_str(), points);
    if (!font) return nullptr;
    // A family without a bold file still draws bold labels bold.
    if (bold && files_->bold == files_->regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    it = fonts_.emplace(std::pair{points, bold}, OpenFont{font, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.font;
}

// Entries that hold no texture go as well, so a text that failed to render gets another try
// afterwards.
void TextPainter::ForgetAtlas() {
  std::erase_if(images_, [](const auto& entry) { return !entry.second.own; });
}

TextPainter::Image TextPainter::Get(const std::string& text, float lineHeight, bool bold, SDL_Color color,
                                    int wrapWidth, Align align) {
  // The negated comparison also refuses a NaN line height.
  if (!files_ || text.empty() || !(lineHeight >= 1)) return {};
  probe_.text.assign(text);
  probe_.points = std::clamp(static_cast<int>(std::lround(lineHeight / lineHeightPerPoint_)), 1, kMaxPoints);
  probe_.wrapWidth = std::max(wrapWidth, 0);
  probe_.bold = bold;
  probe_.align = align;
  // Alpha is not part of the key, so a fading label keeps one picture.
  probe_.rgb =
      (static_cast<std::uint32_t>(color.r) << 16) | (static_cast<std::uint32_t>(color.g) << 8) | color.b;
  if (auto it = images_.find(probe_); it != images_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  // Only misses reach this point, so the time counts rendering and upload, never lookups.
  const Uint64 start = SDL_GetPerformanceCounter();
  const Image image = Render(probe_);
  renderSeconds_ += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  return image;
}

TextPainter::Image TextPainter::Render(const Key& key) {
  TTF_Font* font = FontFor(key.points, key.bold);
  if (!font) return {};
  // The alignment is a setting of the font, which texts of different alignment share, so it is set
  // before each render.
  TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
  const SDL_Color ink{static_cast<Uint8>(key.rgb >> 16), static_cast<Uint8>(key.rgb >> 8),
                      static_cast<Uint8>(key.rgb), 255};
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), ink, static_cast<Uint32>(key.wrapWidth));
  Cached entry{{}, false, frame_};
  // Counted even when rendering fails, since an entry is added either way.
  ++made_;
  if (surface) {
    entry.image.width = surface->w;
    entry.image.height = surface->h;
    if (const std::optional<SDL_Rect> place = atlas_.Add(surface)) {
      entry.image.texture = atlas_.texture();
      entry.image.src = *place;
    } else if ((entry.image.texture = SDL_CreateTextureFromSurface(renderer_, surface))) {
      entry.own = true;
      entry.image.src = {0, 0, surface->w, surface->h};
      SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.image.texture, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(surface);
  }
  // Cached even when empty, so that a text the font cannot render is not retried every frame.
  return images_.emplace(key, entry).first->second.image;
}

void TextPainter::EndFrame() {
  ++frame_;
  std::erase_if(images_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kTextureFrames) return false;
    if (entry.second.own) SDL_DestroyTexture(entry.second.image.texture);
    return true;
  });
  // Pictures do not refer to their font, so it may close while they live on. A cache hit does not
  // refresh the font either: one whose texts all come from the cache is closed in time and
  // reopened for the next new text.
  std::erase_if(fonts_, [this](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kFontFrames) return false;
    TTF_CloseFont(entry.second.font);
    return true;
  });
}

}  // namespace zv
