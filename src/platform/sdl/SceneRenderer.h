// Draws what the engine models, after each frame step, into the game view of the window:
//   1. the bars beside a view narrower than the window in the main camera's background colour,
//      the view cleared to it;
//   2. the world through the main camera, inside its rectangle (so its shake shows): sprites (discs and boxes
//   with
//      their centred labels) and line renderers, by sorting order, then in hierarchy order;
//   3. the interface over it, back to front as the interface system lists it: pictures with
//      their tint and fill amount, text labels, buttons darkened while pressed and faded
//      while not interactable, everything under a scroll view clipped to its viewport.
// Interface pictures are drawn by shape, looked up from their sprite name (see
// SetPictureShape). Everything is drawn from one atlas of pictures (discs, corners, text)
// through a DrawBatch, so a frame is a few draw calls, and a frame the same as the last one
// shown is not drawn again. Owns its caches; main thread; the renderer must outlive it.
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/present/Rect.h"
#include "platform/sdl/DrawBatch.h"
#include "platform/sdl/FontLocator.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ShapePainter.h"
#include "platform/sdl/TextPainter.h"
#include "platform/sdl/TextureAtlas.h"

namespace zv {

class Button;
class Camera;
class Engine;
class Image;
class LineRenderer;
class SceneObject;
class SpriteRenderer;
class Text;
struct InterfaceElement;

class SceneRenderer {
 public:
  // Ball: a circle shaded as a ball (BallShading.h).
  enum class PictureShape { Rect, RoundedRect, Circle, Ball };

  // Without font files no text is drawn.
  SceneRenderer(SDL_Renderer* renderer, std::optional<FontFiles> font);

  // Pictures whose sprite name starts with `prefix` are drawn as `shape`; the longest prefix
  // that matches wins. Every other picture, the unnamed ones too, is a plain rectangle.
  void SetPictureShape(std::string prefix, PictureShape shape);
  PictureShape ShapeOf(const std::string& sprite) const;

  // Draws the engine's current state into `view` (drawable pixels). Call between frames.
  // With `mayKeep`, a picture the same as the last one drawn is not drawn again (the screen
  // still shows it: present nothing then). → whether it was drawn.
  bool Draw(Engine& engine, const ViewRect& view, bool mayKeep = false);
  // The picture drawn last is not the one on screen (it was drawn to be read back): the next
  // Draw draws whatever it has.
  void ForgetShown() { batch_.Forget(); }
  // Forgets what belonged to the engine it drew last (call when that engine is replaced).
  void Reset();

  TextPainter& text() { return text_; }
  ShapePainter& shapes() { return shapes_; }
  const DrawBatch& batch() const { return batch_; }

 private:
  struct WorldItem {
    int order;
    const SpriteRenderer* sprite;
    const LineRenderer* line;
  };

  // The world through `camera` (null: none sees it).
  void DrawWorld(Engine& engine, const Camera* camera);
  void DrawSprite(const Camera& camera, const SpriteRenderer& sprite);
  void DrawLine(const Camera& camera, const LineRenderer& line);
  void DrawInterface(Engine& engine);
  void DrawImage(const Image& image, const InterfaceElement& element, const std::optional<SDL_FRect>& clip);
  void DrawText(const Text& text, const InterfaceElement& element);
  void TrackPressedButton(Engine& engine);
  std::optional<SDL_FRect> ScrollClip(const SceneObject& object) const;
  void SetClip(const std::optional<SDL_FRect>& clip);
  // Empties a full atlas between frames (not more often than every few seconds: a working
  // set larger than the atlas then draws its rest from textures of their own).
  void RenewAtlas();
  // What besides the drawing calls decides the picture: the output's size and the pixels of
  // the textures drawn from.
  std::uint64_t PictureKey() const;

  // Engine screen pixels (origin bottom-left) to view pixels (origin top-left).
  SDL_FPoint ToView(Vec2 screen) const;
  SDL_FRect ToView(const Rect& screen) const;
  // View pixels per world unit at `world` seen through `camera`.
  float PixelsPerUnit(const Camera& camera, Vec3 world) const;

  SDL_Renderer* renderer_;
  TextureAtlas atlas_;
  DrawBatch batch_;
  TextPainter text_;
  ShapePainter shapes_;
  std::vector<std::pair<std::string, PictureShape>> pictureShapes_;
  std::vector<WorldItem> world_;
  float scaleX_ = 1, scaleY_ = 1, viewWidth_ = 1, viewHeight_ = 1;
  std::int64_t frame_ = 0, atlasRenewed_ = 0;
  // The button the pointer went down on, and whether it is under the pointer now.
  Ref<Button> pressed_;
  const Button* pressedNow_ = nullptr;
};

}  // namespace zv
