// Recording, merging, comparing and sending a frame's drawing calls.
#include "platform/sdl/DrawBatch.h"

#include <cmath>
#include <cstring>
#include <string>

namespace zv {
namespace {

// Records a frame's drawing as a list of ops plus shared vertex and index arrays, and draws
// nothing until End. Geometry that follows geometry with the same texture and blend mode joins the
// op before it, so one SDL call can carry many shapes. End hashes the whole recording and sends
// the ops in order, or sends nothing when the caller allows that and the hash equals the last one
// sent. With the software renderer, fills and pictures become plain fill and copy ops instead of
// textured quads. Begin must come before each new recording, since ops stay in place after End.
constexpr float kPi = 3.14159265358979f;

// A 64-bit mix of words: the frame comparison's hash (not for anything an attacker chooses).
struct Mixer {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  void Word(std::uint64_t w) {
    h ^= w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
  }
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Word(w);
    }
    // Up to 7 bytes are left here. On a little-endian machine they fill the low 56 bits, so their
    // count fits in the top byte: a lone zero byte mixes in 1 << 56, not the same word as no bytes
    // at all.
    std::uint64_t tail = 0;
    if (n) std::memcpy(&tail, p, n);
    Word(tail ^ (static_cast<std::uint64_t>(n) << 56));
  }
  template <class T>
  void Value(const T& v) {
    // Hashes the object's raw bytes, so T must have no padding, whose content would be arbitrary.
    Bytes(&v, sizeof v);
  }
};

SDL_Vertex Corner(SDL_FPoint p, SDL_Color c, float u, float v) { return SDL_Vertex{p, c, SDL_FPoint{u, v}}; }

// A rectangle's corners clockwise from the top left, the order Quad takes.
void RectCorners(const SDL_FRect& r, SDL_FPoint (&corners)[4]) {
  corners[0] = {r.x, r.y};
  corners[1] = {r.x + r.w, r.y};
  corners[2] = {r.x + r.w, r.y + r.h};
  corners[3] = {r.x, r.y + r.h};
}

// `src`, in pixels of `texture`, as the 0..1 coordinates geometry samples it by.
SDL_FRect SourceUv(SDL_Texture* texture, const SDL_Rect& src) {
  // Starting at 1 keeps the divisions defined if the query fails and writes nothing. For a
  // 128-pixel-wide texture, src.x = 32 and src.w = 16 give 0.25 and 0.125.
  int w = 1, h = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return {static_cast<float>(src.x) / fw, static_cast<float>(src.y) / fh, static_cast<float>(src.w) / fw,
          static_cast<float>(src.h) / fh};
}

}  // namespace

DrawBatch::DrawBatch(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  // A failed query counts as software; the name is read only after the query succeeds.
  software_ = SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) == "software";
}

void DrawBatch::SetFlatSource(SDL_Texture* texture, SDL_FRect whiteUv) {
  flatTexture_ = software_ ? nullptr : texture;
  flatUv_ = whiteUv;
}

// The hash of the last sent frame is kept, because End compares the next recording with it.
void DrawBatch::Begin() {
  clipKnown_ = false;
  ops_.clear();
  vertices_.clear();
  indices_.clear();
}

void DrawBatch::SetViewport(const SDL_Rect* rect) {
  clipKnown_ = false;  // SDL resets the clip with the viewport
  PushRectOp(Kind::Viewport, rect);
}

void DrawBatch::SetClip(const SDL_Rect* rect) {
  // The same clip again (every interface element sets its own) changes nothing, and must not
  // end the run of pictures before it.
  const std::optional<SDL_Rect> clip = rect ? std::optional<SDL_Rect>(*rect) : std::nullopt;
  const auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
  };
  // After Begin or SetViewport the clip is unknown, so even a null clip is recorded then.
  if (clipKnown_ && clip.has_value() == clip_.has_value() && (!clip || same(*clip, *clip_))) return;
  clipKnown_ = true;
  clip_ = clip;
  PushRectOp(Kind::Clip, rect);
}

void DrawBatch::PushRectOp(Kind kind, const SDL_Rect* rect) {
  Op op{kind};
  op.hasRect = rect != nullptr;
  if (rect) op.rect = *rect;
  ops_.push_back(op);
}

void DrawBatch::PushCopy(Kind kind, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& area,
                         SDL_Color mod, double degrees) {
  // Only the texture pointer is stored, so the texture must live until End has sent the op.
  Op op{kind};
  op.texture = texture;
  op.rect = src;
  op.area = area;
  op.color = mod;
  op.degrees = degrees;
  ops_.push_back(op);
}

// Looks only at the last op, because joining an earlier one would change what is painted over
// what: textures A, A, B, A make three ops. The reference points into ops_ and holds only until
// the next push.
DrawBatch::Op& DrawBatch::RunFor(SDL_Texture* texture, SDL_BlendMode blend) {
  if (!ops_.empty() && ops_.back().kind == Kind::Geometry && ops_.back().texture == texture &&
      ops_.back().blend == blend)
    return ops_.back();
  Op op{Kind::Geometry};
  op.texture = texture;
  op.blend = blend;
  op.firstVertex = static_cast<int>(vertices_.size());
  op.firstIndex = static_cast<int>(indices_.size());
  ops_.push_back(op);
  return ops_.back();
}

void DrawBatch::Quad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FRect& uv,
                     SDL_Color color) {
  Op& run = RunFor(texture);
  // Indices count from the run's first vertex, as SendOp passes that vertex as the start of the
  // array. Take the base before pushing: in a run starting at vertex 8 that already holds one
  // quad, it is 12 - 8 = 4, giving indices 4 5 6 4 6 7.
  const int base = static_cast<int>(vertices_.size()) - run.firstVertex;
  vertices_.push_back(Corner(corners[0], color, uv.x, uv.y));
  vertices_.push_back(Corner(corners[1], color, uv.x + uv.w, uv.y));
  vertices_.push_back(Corner(corners[2], color, uv.x + uv.w, uv.y + uv.h));
  vertices_.push_back(Corner(corners[3], color, uv.x, uv.y + uv.h));
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  run.vertexCount += 4;
  run.indexCount += 6;
}

void DrawBatch::Fill(const SDL_FRect& rect, SDL_Color color) {
  if (software_ || !flatTexture_) {
    Op op{Kind::Fill};
    op.area = rect;
    op.color = color;
    ops_.push_back(op);
    return;
  }
  SDL_FPoint corners[4];
  RectCorners(rect, corners);
  Quad(flatTexture_, corners, flatUv_, color);
}

void DrawBatch::Flat(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  SDL_Texture* texture = software_ ? nullptr : flatTexture_;
  // Opaque flat triangles skip blending where that is cheaper (without a texture).
  bool opaque = true;
  // One translucent vertex makes the whole call blend.
  for (int i = 0; i < vertexCount; ++i) opaque = opaque && vertices[i].color.a == 255;
  Op& run = RunFor(texture, !texture && opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int base = static_cast<int>(vertices_.size()) - run.firstVertex;
  // Every vertex samples the centre of the white area, away from its edges, so the vertex colour
  // comes through unchanged.
  const float u = flatUv_.x + flatUv_.w * 0.5f, v = flatUv_.y + flatUv_.h * 0.5f;
  for (int i = 0; i < vertexCount; ++i)
    vertices_.push_back(texture ? Corner(vertices[i].position, vertices[i].color, u, v) : vertices[i]);
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  run.vertexCount += vertexCount;
  run.indexCount += indexCount;
}

void DrawBatch::Image(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod) {
  if (!texture) return;
  if (software_) return PushCopy(Kind::Copy, texture, src, dst, mod, 0);
  SDL_FPoint corners[4];
  RectCorners(dst, corners);
  Quad(texture, corners, SourceUv(texture, src), mod);
}

void DrawBatch::TurnedImage(SDL_Texture* texture, const SDL_Rect& src, SDL_FPoint centre, float w, float h,
                            double degrees, SDL_Color mod) {
  if (!texture) return;
  if (software_)
    return PushCopy(Kind::TurnedCopy, texture, src, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, mod,
                    degrees);
  // Clockwise on screen, y down: the same turn SDL_RenderCopyEx makes about the centre.
  const float a = static_cast<float>(degrees) * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  const float hw = w * 0.5f, hh = h * 0.5f;
  // At 90 degrees c is 0 and s is 1, so the top left corner (-hw, -hh) lands at (hh, -hw), the top
  // right of the turned picture.
  const SDL_FPoint local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  SDL_FPoint corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] = {centre.x + local[i].x * c - local[i].y * s, centre.y + local[i].x * s + local[i].y * c};
  Quad(texture, corners, SourceUv(texture, src), mod);
}

// Goes field by field, so padding inside Op never counts. Textures enter by address, so repainting
// one in place shows only if the caller changes `key`. Run starts are left out because they follow
// from the counts of the runs before.
std::uint64_t DrawBatch::Hash(std::uint64_t key) const {
  Mixer m;
  m.Word(key);
  for (const Op& op : ops_) {
    m.Word(static_cast<std::uint64_t>(op.kind) | (static_cast<std::uint64_t>(op.hasRect) << 8));
    m.Value(op.rect.x);
    m.Value(op.rect.y);
    m.Value(op.rect.w);
    m.Value(op.rect.h);
    m.Value(op.area.x);
    m.Value(op.area.y);
    m.Value(op.area.w);
    m.Value(op.area.h);
    m.Word((static_cast<std::uint64_t>(op.color.r) << 24) | (static_cast<std::uint64_t>(op.color.g) << 16) |
           (static_cast<std::uint64_t>(op.color.b) << 8) | op.color.a);
    m.Word(reinterpret_cast<std::uintptr_t>(op.texture) ^ (static_cast<std::uint64_t>(op.blend) << 48));
    m.Value(op.degrees);
    m.Word(static_cast<std::uint64_t>(op.vertexCount) << 32 | static_cast<std::uint32_t>(op.indexCount));
  }
  // SDL_Vertex is five 4-byte fields, without padding.
  m.Bytes(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
  m.Bytes(indices_.data(), indices_.size() * sizeof(int));
  return m.h;
}

// Returns whether the frame was sent. With `mayKeep` false it is sent even when nothing changed;
// on a skip the renderer gets no calls and lastCalls_ keeps its old count.
bool DrawBatch::End(bool mayKeep, std::uint64_t key) {
  const std::uint64_t hash = Hash(key);
  if (mayKeep && lastSent_ == hash) return false;
  Send();
  lastSent_ = hash;
  return true;
}

void DrawBatch::Send() {
  lastCalls_ = 0;
  for (const Op& op : ops_) SendOp(op);
}

void DrawBatch::SendOp(const Op& op) {
  ++lastCalls_;
  switch (op.kind) {
    case Kind::Viewport: SDL_RenderSetViewport(renderer_, op.hasRect ? &op.rect : nullptr); return;
    case Kind::Clip: SDL_RenderSetClipRect(renderer_, op.hasRect ? &op.rect : nullptr); return;
    case Kind::Fill:
      SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_SetRenderDrawBlendMode(renderer_, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderFillRectF(renderer_, &op.area);
      return;
    case Kind::Geometry:
      // SDL uses this mode only for geometry without a texture; textured geometry blends by the
      // texture's own mode.
      SDL_SetRenderDrawBlendMode(renderer_, op.blend);
      SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex, op.vertexCount,
                         indices_.data() + op.firstIndex, op.indexCount);
      return;
    case Kind::Copy:
    case Kind::TurnedCopy:
      // Colour and alpha mods stay on the texture after a copy, so each copy sets both again, even
      // for plain white.
      SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
      SDL_SetTextureAlphaMod(op.texture, op.color.a);
      if (op.kind == Kind::Copy)
        SDL_RenderCopyF(renderer_, op.texture, &op.rect, &op.area);
      else
        SDL_RenderCopyExF(renderer_, op.texture, &op.rect, &op.area, op.degrees, nullptr, SDL_FLIP_NONE);
      return;
  }
}

}  // namespace zv
