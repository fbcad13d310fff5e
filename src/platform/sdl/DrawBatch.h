// A frame's drawing, recorded first and sent to the renderer at its end: consecutive pictures
// and flat shapes from one texture (the atlas) become one SDL_RenderGeometry call, so a GPU
// renderer draws the whole world and interface in a few draw calls; and a frame whose calls
// are exactly those of the last frame sent (a field at rest, no animation) is not sent at
// all, so the screen keeps its picture and the device its battery. With the software
// renderer the calls keep their own kinds (fills, copies, turned copies), which it draws
// faster than triangles. Main thread; the renderer and the textures named must outlive a
// frame's End.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

class DrawBatch {
 public:
  explicit DrawBatch(SDL_Renderer* renderer);

  bool software() const { return software_; }
  // The texture flat colours are drawn from on a GPU renderer, so that they join its runs,
  // and the white block in it (texture coordinates). Without one they stay untextured.
  void SetFlatSource(SDL_Texture* texture, SDL_FRect whiteUv);

  // Starts recording a frame; what was recorded before is dropped.
  void Begin();
  // Renderer state, as SDL_RenderSetViewport and SDL_RenderSetClipRect (null: none).
  void SetViewport(const SDL_Rect* rect);
  void SetClip(const SDL_Rect* rect);
  // An axis-aligned rectangle; opaque colours are written without blending.
  void Fill(const SDL_FRect& rect, SDL_Color color);
  // Triangles in one flat colour each vertex carries (indices into `vertices`).
  void Flat(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
  // `src` of the texture (pixels) into `dst` (pixels), its colours multiplied by `mod`.
  void Image(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod);
  // The same, `w` × `h` around `centre`, turned `degrees` clockwise.
  void TurnedImage(SDL_Texture* texture, const SDL_Rect& src, SDL_FPoint centre, float w, float h,
                   double degrees, SDL_Color mod);

  // Ends the frame. Sends it unless `mayKeep` and it is the same as the last frame sent,
  // `key` included (what else decides the picture: the atlas's pixels, the output's size).
  // → whether it was sent.
  bool End(bool mayKeep, std::uint64_t key);

  // Forgets the last frame sent: the next End sends whatever it has (the picture on screen
  // is not that frame's, e.g. it was drawn only to be read back).
  void Forget() { lastSent_.reset(); }
  // Calls made to the renderer by the last frame sent (draw calls and state changes), for
  // tests and benchmarks.
  int lastCalls() const { return lastCalls_; }

 private:
  enum class Kind : std::uint8_t { Viewport, Clip, Fill, Geometry, Copy, TurnedCopy };
  struct Op {
    Kind kind;
    bool hasRect = false;
    SDL_Rect rect{};    // Viewport, Clip, Copy's source
    SDL_FRect area{};   // Fill, Copy's destination
    SDL_Color color{};  // Fill, Copy's mod
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;                             // Geometry without a texture
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    double degrees = 0;                                                    // TurnedCopy
  };

  // The geometry run the next triangles of `texture` join (a new one unless the last op is one).
  Op& RunFor(SDL_Texture* texture, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
  void PushRectOp(Kind kind, const SDL_Rect* rect);  // a Viewport or Clip; null is the whole target
  // A Copy or TurnedCopy the software renderer sends as it stands (`area` before turning).
  void PushCopy(Kind kind, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& area, SDL_Color mod,
                double degrees);
  void Quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FRect& uv, SDL_Color color);
  std::uint64_t Hash(std::uint64_t key) const;
  void Send();
  void SendOp(const Op& op);

  SDL_Renderer* renderer_;
  bool software_ = false;
  SDL_Texture* flatTexture_ = nullptr;
  SDL_FRect flatUv_{};
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::optional<std::uint64_t> lastSent_;
  // The clip the recorded calls leave set, once one was recorded since the last viewport.
  bool clipKnown_ = false;
  std::optional<SDL_Rect> clip_;
  int lastCalls_ = 0;
};

}  // namespace zv
