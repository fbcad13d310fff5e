// Filled shapes for the renderer, in the current viewport's pixels (origin top-left), into a
// frame's DrawBatch: anti-aliased discs and rounded corners from cached pictures in the atlas
// (one per radius and colour, made once and dropped when unused for a while; a texture of its
// own when the atlas has no room), plain and rotated rectangles, thick line segments and pie
// slices as triangles. Opaque fills skip blending, and disc pictures carry their colour rather
// than being tinted per draw: with the software renderer either costs several times the plain
// copy. Owns its own textures; main thread; the renderer, batch and atlas must outlive it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/sdl/DrawBatch.h"
#include "platform/sdl/TextureAtlas.h"

namespace zv {

class ShapePainter {
 public:
  ShapePainter(SDL_Renderer* renderer, DrawBatch& batch, TextureAtlas& atlas)
      : renderer_(renderer), batch_(batch), atlas_(atlas) {}
  ~ShapePainter();
  ShapePainter(const ShapePainter&) = delete;
  ShapePainter& operator=(const ShapePainter&) = delete;

  // A disc of `radius` pixels with a one-pixel soft edge.
  void Circle(SDL_FPoint centre, float radius, SDL_Color color);
  // The same disc shaded as a ball (BallShading.h); a flat disc past the texture limit.
  void Ball(SDL_FPoint centre, float radius, SDL_Color color);
  // An axis-aligned rectangle whose corners are rounded with `radius` pixels (0: square).
  void RoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  void Rect(const SDL_FRect& rect, SDL_Color color);
  // A convex quadrilateral, corners in order around it.
  void Quad(const SDL_FPoint (&corners)[4], SDL_Color color);
  // A segment `width` pixels thick.
  void Line(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color color);
  // The slice of the rectangle (or, with `ellipse`, of the ellipse inside it) swept
  // `fraction` of a turn clockwise from `startDegrees`, where 0° points right and 90° down.
  void Pie(const SDL_FRect& rect, float startDegrees, float fraction, bool ellipse, SDL_Color color);

  // Ends a frame: drops the pictures not used lately.
  void EndFrame();
  void Clear();
  // Forgets the pictures kept in the atlas (it is being emptied): between frames.
  void ForgetAtlas();
  std::size_t textureCount() const { return discs_.size(); }
  // Counts the pictures made so far: a new one may reuse the texture of one dropped.
  std::uint64_t made() const { return made_; }

 private:
  struct Disc {
    SDL_Texture* own = nullptr;  // null: in the atlas
    SDL_Rect src{};              // where in its texture
    int size = 0;                // square side, pixels; the disc is centred in it
    std::int64_t lastUsed = 0;
  };
  SDL_Texture* TextureOf(const Disc& d) const { return d.own ? d.own : atlas_.texture(); }
  // The texture of a disc of radius halfPixels / 2 in the colour's red, green and blue,
  // flat or shaded as a ball.
  const Disc* DiscFor(int halfPixels, SDL_Color color, bool shaded = false);
  void DrawDisc(SDL_FPoint centre, float radius, SDL_Color color, bool shaded);
  void Fan(SDL_FPoint centre, const std::vector<SDL_FPoint>& rim, SDL_Color color);

  SDL_Renderer* renderer_;
  DrawBatch& batch_;
  TextureAtlas& atlas_;
  std::int64_t frame_ = 0;
  std::uint64_t made_ = 0;
  std::unordered_map<std::uint64_t, Disc> discs_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> rim_;
  std::vector<float> angles_;
};

}  // namespace zv
