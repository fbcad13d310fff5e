// Coverage textures for discs, and geometry for everything with straight edges.
#include "platform/sdl/ShapePainter.h"

#include <algorithm>
#include <cmath>

#include "platform/present/BallShading.h"

namespace zv {
namespace {

// Draws filled shapes by turning each one into cached pictures, plain fills or triangles and
// handing them to the batch. Circles, balls and rounded corners go through a cache keyed by size,
// colour and shading, whose pictures lie in the shared atlas or, failing that, in a texture of
// their own. Pies build a rim of points and lines a quadrilateral, both of which end as flat
// triangles. Each use stamps a picture with the current frame number, and ending a frame advances
// that number and drops pictures left idle too long.
constexpr std::int64_t kDiscFrames = 120;
// Larger discs are drawn as polygons: a texture that size costs more than it gives.
constexpr int kMaxDiscRadius = 600;
constexpr float kPi = 3.14159265358979f;

SDL_Vertex Vertex(SDL_FPoint p, SDL_Color c) { return SDL_Vertex{p, c, SDL_FPoint{0, 0}}; }

// A disc picture carries its colour: only the alpha is applied per draw.
SDL_Color Fade(SDL_Color c) { return {255, 255, 255, c.a}; }

SDL_FRect ToF(const SDL_Rect& r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

ShapePainter::~ShapePainter() { Clear(); }

// Destroys only the textures this class owns. The atlas texture belongs to the atlas, and the room
// its discs took there comes back only when the atlas is reset.
void ShapePainter::Clear() {
  for (auto& [key, d] : discs_)
    if (d.own) SDL_DestroyTexture(d.own);
  discs_.clear();
}

// Once the atlas is emptied, other pictures may take the same places, so a remembered rectangle
// would show the wrong pixels. Discs with a texture of their own stay valid and are kept.
void ShapePainter::ForgetAtlas() {
  std::erase_if(discs_, [](const auto& entry) { return entry.second.own == nullptr; });
}

const ShapePainter::Disc* ShapePainter::DiscFor(int halfPixels, SDL_Color color, bool shaded) {
  // Alpha is left out of the key, so a disc fading in or out keeps using one picture. The
  // half-pixel count starts at bit 24 and, being at most 1200 here, stays far below the shading
  // flag in bit 63.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(shaded) << 63) | (static_cast<std::uint64_t>(halfPixels) << 24) |
      (static_cast<std::uint64_t>(color.r) << 16) | (static_cast<std::uint64_t>(color.g) << 8) | color.b;
  auto it = discs_.find(key);
  if (it == discs_.end()) {
    const float r = static_cast<float>(halfPixels) * 0.5f;
    // Leaves at least one clear pixel on every side. For halfPixels 21 the radius is 10.5, the
    // side is 2 * 11 + 2 = 24 and the centre lies at 12.
    const int size = 2 * static_cast<int>(std::ceil(r)) + 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const Uint32 rgb = (static_cast<Uint32>(color.r) << 16) | (static_cast<Uint32>(color.g) << 8) | color.b;
    const Color face{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f};
    // Clamped so that a channel above 1 cannot spill into the bits of its neighbour.
    auto channel = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const float c = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < size; ++x) {
        // Coverage of the pixel, approximated by its centre's distance to the rim.
        const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
        // The ramp is one pixel wide and centred on the rim: with radius 10.5, a distance of 10
        // gives 1, 10.5 gives 0.5 and 11 gives 0.
        const float cover = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        Uint32 pixel = rgb;
        if (shaded && r > 0) {
          const Color k = ShadeBall(face, dx / r, -dy / r);  // the texture's y runs down
          pixel = (channel(k.r) << 16) | (channel(k.g) << 8) | channel(k.b);
        }
        row[x] = (static_cast<Uint32>(std::lround(cover * 255)) << 24) | pixel;
      }
    }
    Disc disc{nullptr, {0, 0, size, size}, size, frame_};
    // The atlas is tried first, so that consecutive draws can share one texture. A null `own` is
    // what later tells TextureOf to answer the atlas texture.
    const std::optional<SDL_Rect> place = atlas_.Add(s);
    if (place) {
      disc.src = *place;
    } else {
      disc.own = SDL_CreateTextureFromSurface(renderer_, s);
      if (disc.own) SDL_SetTextureBlendMode(disc.own, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    // A failure is not cached, so the next request for this disc tries again.
    if (!place && !disc.own) return nullptr;
    ++made_;
    it = discs_.emplace(key, disc).first;
  }
  it->second.lastUsed = frame_;
  // The pointer stays good while other discs are added, since an unordered_map does not move its
  // elements, but not after this entry is erased.
  return &it->second;
}

void ShapePainter::Circle(SDL_FPoint centre, float radius, SDL_Color color) {
  DrawDisc(centre, radius, color, false);
}

void ShapePainter::Ball(SDL_FPoint centre, float radius, SDL_Color color) {
  DrawDisc(centre, radius, color, true);
}

void ShapePainter::DrawDisc(SDL_FPoint centre, float radius, SDL_Color color, bool shaded) {
  // Written as a negation so that a NaN radius is refused too. Anything above 0.25 rounds to at
  // least one half pixel, so DiscFor never gets a radius of zero from here.
  if (!(radius > 0.25f) || color.a == 0) return;
  const int half = static_cast<int>(std::lround(radius * 2));
  if (radius > kMaxDiscRadius) {
    Pie({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, 0, 1, true, color);
    return;
  }
  const Disc* disc = DiscFor(half, color, shaded);
  if (!disc) return;
  // Whole pixels: the picture's own soft edge is the anti-aliasing, so it is not resampled.
  const SDL_Rect dst{static_cast<int>(std::lround(centre.x - static_cast<float>(disc->size) * 0.5f)),
                     static_cast<int>(std::lround(centre.y - static_cast<float>(disc->size) * 0.5f)),
                     disc->size, disc->size};
  batch_.Image(TextureOf(*disc), disc->src, ToF(dst), Fade(color));
}

void ShapePainter::Rect(const SDL_FRect& rect, SDL_Color color) {
  if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  batch_.Fill(rect, color);
}

void ShapePainter::RoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
  if (color.a == 0 || rect.w <= 0 || rect.h <= 0) return;
  // Whole pixels throughout, so that the corner pieces and the fills meet without overlap
  // (an overlap would show as a darker seam on a translucent colour).
  const int x = static_cast<int>(std::lround(rect.x)), y = static_cast<int>(std::lround(rect.y));
  // Rounds the far edge rather than the width, so that rectangles sharing an edge still meet. With
  // x 10.4 and width 20.3 the edges become 10 and 31, a width of 21, where rounding the width
  // alone would give 20.
  const int w = static_cast<int>(std::lround(rect.x + rect.w)) - x;
  const int h = static_cast<int>(std::lround(rect.y + rect.h)) - y;
  // At most half the shorter side, so that opposite corners never overlap.
  const int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
  const Disc* disc = r >= 1 && r <= kMaxDiscRadius ? DiscFor(2 * r, color) : nullptr;
  auto fill = [&](int fx, int fy, int fw, int fh) {
    if (fw > 0 && fh > 0)
      batch_.Fill(
          {static_cast<float>(fx), static_cast<float>(fy), static_cast<float>(fw), static_cast<float>(fh)},
          color);
  };
  if (!disc) {
    fill(x, y, w, h);
    return;
  }
  // The middle column takes the full height and the two side strips only the rows between the
  // corners. When 2r equals the width the column is empty and `fill` skips it.
  fill(x + r, y, w - 2 * r, h);
  fill(x, y + r, r, h - 2 * r);
  fill(x + w - r, y + r, r, h - 2 * r);
  // The disc picture is 2r + 2 wide with its centre at r + 1: each quarter is r + 1 square.
  const int q = r + 1, sx = disc->src.x, sy = disc->src.y;
  const SDL_Rect src[] = {{sx, sy, q, q}, {sx + q, sy, q, q}, {sx, sy + q, q, q}, {sx + q, sy + q, q, q}};
  // Shifted out by one pixel because the outermost row and column of the picture are clear: the
  // curve itself then touches the rectangle's edge. For r = 8 each quarter is 9 square, covering x
  // - 1 to x + 7.
  const SDL_Rect dst[] = {
      {x - 1, y - 1, q, q}, {x + w - r, y - 1, q, q}, {x - 1, y + h - r, q, q}, {x + w - r, y + h - r, q, q}};
  for (int i = 0; i < 4; ++i) batch_.Image(TextureOf(*disc), src[i], ToF(dst[i]), Fade(color));
}

void ShapePainter::Quad(const SDL_FPoint (&corners)[4], SDL_Color color) {
  if (color.a == 0) return;
  const SDL_Vertex v[4] = {Vertex(corners[0], color), Vertex(corners[1], color), Vertex(corners[2], color),
                           Vertex(corners[3], color)};
  // Splits the shape along the diagonal from corner 0 to corner 2, which covers it correctly only
  // if it is convex.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  batch_.Flat(v, 4, kIndices, 6);
}

void ShapePainter::Line(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0) || !(width > 0)) return;
  // Half the width along the segment's normal. From (0, 0) to (10, 0) with width 4 this is (0, 2),
  // so the corners lie at y = 2 and y = -2, and the ends are cut square at a and b.
  const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  const SDL_FPoint corners[4] = {
      {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  Quad(corners, color);
}

// Makes one triangle per pair of neighbouring rim points, all sharing the centre as vertex 0. The
// last point is not joined to the first, so a full turn must repeat its starting point, as Pie
// does.
void ShapePainter::Fan(SDL_FPoint centre, const std::vector<SDL_FPoint>& rim, SDL_Color color) {
  if (rim.size() < 2) return;
  vertices_.clear();
  indices_.clear();
  vertices_.push_back(Vertex(centre, color));
  for (const SDL_FPoint& p : rim) vertices_.push_back(Vertex(p, color));
  for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i)
    indices_.insert(indices_.end(), {0, i, i + 1});
  batch_.Flat(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
              static_cast<int>(indices_.size()));
}

void ShapePainter::Pie(const SDL_FRect& rect, float startDegrees, float fraction, bool ellipse,
                       SDL_Color color) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (color.a == 0 || fraction <= 0 || rect.w <= 0 || rect.h <= 0) return;
  const SDL_FPoint c{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
  const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
  const float sweep = 360.0f * fraction;
  // A full turn gets 96 steps of 3.75 degrees and a quarter turn 24; tiny slices still get two.
  const int steps = std::max(2, static_cast<int>(std::ceil(fraction * 96)));
  angles_.clear();
  for (int i = 0; i <= steps; ++i)
    angles_.push_back(startDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps));
  if (!ellipse) {
    // The rectangle's corners, so that a slice past one keeps it sharp.
    const float corner = std::atan2(hh, hw) * 180.0f / kPi;
    for (float k : {corner, 180.0f - corner, 180.0f + corner, 360.0f - corner})
      for (float a = k + std::floor((startDegrees - k) / 360.0f) * 360.0f; a <= startDegrees + sweep;
           a += 360.0f)
        if (a > startDegrees) angles_.push_back(a);
    // The corners were appended after the even steps, and Fan needs the rim in angular order.
    std::sort(angles_.begin(), angles_.end());
  }
  rim_.clear();
  for (float degrees : angles_) {
    const float a = degrees * kPi / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    if (ellipse) {
      rim_.push_back({c.x + hw * dx, c.y + hh * dy});
    } else {
      // Where the ray from the centre leaves the rectangle.
      const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
      rim_.push_back({c.x + dx * t, c.y + dy * t});
    }
  }
  Fan(c, rim_, color);
}

void ShapePainter::EndFrame() {
  ++frame_;
  std::erase_if(discs_, [this](auto& entry) {
    // The frame number has already advanced, so a disc used in the frame just ended has an age of
    // 1. It goes at the end of its 120th unused frame.
    if (frame_ - entry.second.lastUsed <= kDiscFrames) return false;
    if (entry.second.own) SDL_DestroyTexture(entry.second.own);
    return true;
  });
}

}  // namespace zv
