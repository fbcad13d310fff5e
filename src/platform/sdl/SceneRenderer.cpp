// The drawing pass over the engine's world and interface.
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/Camera.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/InterfaceSystem.h"
#include "platform/present/LineRenderer.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"
#include "platform/present/ScrollRect.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"

namespace zv {
namespace {

// How a button's picture is tinted while pressed, and while it takes no presses.
constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// Rounded pictures: the corner radius as a fraction of the shorter side, and at most this
// fraction of the view's height.
constexpr float kCornerOfSide = 0.18f;
constexpr float kCornerOfView = 1.0f / 40;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(std::isnan(v) ? 0.0f : v) * 255)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

std::optional<SDL_FRect> Intersect(const std::optional<SDL_FRect>& a, const SDL_FRect& b) {
  if (!a) return b;
  const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
  const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
  return SDL_FRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

TextPainter::Align HorizontalOf(Text::Alignment a) {
  switch (a) {
    case Text::Alignment::UpperLeft:
    case Text::Alignment::MiddleLeft:
    case Text::Alignment::LowerLeft: return TextPainter::Align::Left;
    case Text::Alignment::UpperRight:
    case Text::Alignment::MiddleRight:
    case Text::Alignment::LowerRight: return TextPainter::Align::Right;
    default: return TextPainter::Align::Center;
  }
}

// 0 top, 1 middle, 2 bottom.
int VerticalOf(Text::Alignment a) { return static_cast<int>(a) / 3; }

// Frames between two emptyings of a full atlas.
constexpr std::int64_t kAtlasRenewFrames = 300;

// A picture's colours are its own: draws only fade it.
SDL_Color Fade(Uint8 alpha) { return {255, 255, 255, alpha}; }

// The label placed with its centre at `centre`, `w` × `h` pixels, turned `degrees` clockwise
// on screen.
void LabelAround(DrawBatch& batch, const TextPainter::Image& label, SDL_FPoint centre, float w, float h,
                 double degrees, Uint8 alpha) {
  if (std::fabs(degrees) < 0.5)
    batch.Image(label.texture, label.src, {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, Fade(alpha));
  else
    batch.TurnedImage(label.texture, label.src, centre, w, h, degrees, Fade(alpha));
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::optional<FontFiles> font)
    : renderer_(renderer),
      atlas_(renderer),
      batch_(renderer),
      text_(renderer, atlas_, std::move(font)),
      shapes_(renderer, batch_, atlas_) {
  batch_.SetFlatSource(atlas_.texture(), atlas_.white());
}

void SceneRenderer::SetPictureShape(std::string prefix, PictureShape shape) {
  for (auto& [p, s] : pictureShapes_)
    if (p == prefix) {
      s = shape;
      return;
    }
  pictureShapes_.emplace_back(std::move(prefix), shape);
}

SceneRenderer::PictureShape SceneRenderer::ShapeOf(const std::string& sprite) const {
  std::size_t best = 0;
  PictureShape shape = PictureShape::Rect;
  for (const auto& [prefix, s] : pictureShapes_)
    if (!prefix.empty() && prefix.size() > best && sprite.starts_with(prefix)) {
      best = prefix.size();
      shape = s;
    }
  return shape;
}

void SceneRenderer::Reset() {
  pressed_ = nullptr;
  pressedNow_ = nullptr;
  world_.clear();
}

SDL_FPoint SceneRenderer::ToView(Vec2 screen) const {
  return {screen.x * scaleX_, viewHeight_ - screen.y * scaleY_};
}

SDL_FRect SceneRenderer::ToView(const Rect& r) const {
  return {r.x * scaleX_, viewHeight_ - (r.y + r.height) * scaleY_, r.width * scaleX_, r.height * scaleY_};
}

float SceneRenderer::PixelsPerUnit(const Camera& camera, Vec3 world) const {
  const Vec3 a = camera.WorldToScreenPoint(world);
  const Vec3 b = camera.WorldToScreenPoint(world + Vec3{1, 0, 0});
  return Vec2{(b.x - a.x) * scaleX_, (b.y - a.y) * scaleY_}.Magnitude();
}

void SceneRenderer::RenewAtlas() {
  ++frame_;
  if (!atlas_.full() || frame_ - atlasRenewed_ < kAtlasRenewFrames) return;
  atlasRenewed_ = frame_;
  text_.ForgetAtlas();
  shapes_.ForgetAtlas();
  atlas_.Reset();
}

std::uint64_t SceneRenderer::PictureKey() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return (atlas_.generation() * 0x100000001b3ull) ^ (text_.made() * 0x9e3779b97f4a7c15ull) ^
         (shapes_.made() * 0xc2b2ae3d27d4eb4full) ^
         (static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h));
}

bool SceneRenderer::Draw(Engine& engine, const ViewRect& view, bool mayKeep) {
  RenewAtlas();
  batch_.Begin();
  batch_.SetViewport(nullptr);
  batch_.SetClip(nullptr);
  // The bars continue the game's background (black only when nothing sees the world). Only
  // the bars: the view is covered anyway, and clearing it too would cost a whole extra fill
  // of the window with the software renderer.
  const Camera* camera = Camera::Main();
  const SDL_Color bar = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
  int w = view.w, h = view.h;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect bars[] = {{0, 0, view.x, h},
                           {view.x + view.w, 0, w - view.x - view.w, h},
                           {view.x, 0, view.w, view.y},
                           {view.x, view.y + view.h, view.w, h - view.y - view.h}};
  for (const SDL_Rect& band : bars)
    if (band.w > 0 && band.h > 0)
      batch_.Fill({static_cast<float>(band.x), static_cast<float>(band.y), static_cast<float>(band.w),
                   static_cast<float>(band.h)},
                  {bar.r, bar.g, bar.b, 255});
  const SDL_Rect viewport{view.x, view.y, view.w, view.h};
  batch_.SetViewport(&viewport);

  const Screen& screen = engine.System<Screen>();
  scaleX_ = static_cast<float>(view.w) / static_cast<float>(screen.width());
  scaleY_ = static_cast<float>(view.h) / static_cast<float>(screen.height());
  viewHeight_ = static_cast<float>(view.h);
  viewWidth_ = static_cast<float>(view.w);

  DrawWorld(engine, camera);
  DrawInterface(engine);
  batch_.SetClip(nullptr);
  // SDL's renderer rewrites every finger event relative to the viewport it has when the event
  // arrives (between frames). Left on the view, touches would be corrected for the bars twice:
  // once by SDL, once by the letterbox. Back on the whole window, the letterbox is the one
  // conversion for mouse, pen and touch alike.
  batch_.SetViewport(nullptr);
  const bool drawn = batch_.End(mayKeep, PictureKey());
  // A kept frame leaves the renderer's viewport as the last one drawn left it: the whole window.
  text_.EndFrame();
  shapes_.EndFrame();
  return drawn;
}

void SceneRenderer::DrawWorld(Engine& engine, const Camera* camera) {
  // Nothing sees the world: the view is black behind the interface.
  const SDL_Color bg = camera ? ToSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
  batch_.Fill({0, 0, viewWidth_, viewHeight_}, {bg.r, bg.g, bg.b, 255});
  if (!camera) return;
  // The world shows through the camera's rectangle only; the rest of the view stays background.
  SetClip(ToView(camera->pixelRect()));

  world_.clear();
  // One sprite and one line renderer at most per object (the scenes never give one two):
  // looked up by type, which the object remembers, rather than by a cast of every component.
  engine.ForEachObject([this](SceneObject& o) {
    if (o.isTemplate() || !o.activeInHierarchy()) return;
    if (const auto* s = o.GetComponent<SpriteRenderer>(); s && s->shown())
      world_.push_back({s->sortingOrder, s, nullptr});
    if (const auto* l = o.GetComponent<LineRenderer>(); l && l->shown()) world_.push_back({0, nullptr, l});
  });
  std::stable_sort(world_.begin(), world_.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
  for (const WorldItem& item : world_) {
    if (item.sprite)
      DrawSprite(*camera, *item.sprite);
    else
      DrawLine(*camera, *item.line);
  }
  SetClip(std::nullopt);
}

void SceneRenderer::DrawSprite(const Camera& camera, const SpriteRenderer& sprite) {
  const Transform& t = sprite.transform();
  const float alpha = Clamp01(std::isnan(sprite.alpha) ? 0.0f : sprite.alpha);
  Color fill = sprite.color;
  fill.a *= alpha;
  const Vec3 at = t.position();
  const Vec3 scale = t.lossyScale();
  const float ppu = PixelsPerUnit(camera, at);
  const SDL_FPoint centre = ToView(camera.WorldToScreenPoint(at).xy());
  if (sprite.shape == SpriteRenderer::Shape::Circle) {
    const float radius = sprite.radius * std::fabs(scale.x) * ppu;
    if (sprite.shaded)
      shapes_.Ball(centre, radius, ToSdl(fill));
    else
      shapes_.Circle(centre, radius, ToSdl(fill));
  } else if (sprite.shape == SpriteRenderer::Shape::Box) {
    const float hw = sprite.size.x * 0.5f, hh = sprite.size.y * 0.5f;
    const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = ToView(camera.WorldToScreenPoint(t.TransformPoint(local[i])).xy());
    const SDL_FRect upright{corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                            corners[3].y - corners[0].y};
    // Unturned and unmirrored boxes take the plain fill, much the cheaper with software drawing.
    if (corners[0].y == corners[1].y && corners[0].x == corners[3].x && upright.w > 0 && upright.h > 0)
      shapes_.Rect(upright, ToSdl(fill));
    else
      shapes_.Quad(corners, ToSdl(fill));
  }
  if (sprite.label.empty()) return;
  // Rendered at the unscaled size and scaled when drawn, so that a pop-in animation reuses
  // one texture instead of making one per frame. Bold: a number on a ball must read at a glance.
  Color ink = sprite.labelColor;
  ink.a *= alpha;
  const SDL_Color c = ToSdl(ink);
  const TextPainter::Image label = text_.Get(sprite.label, sprite.labelSize * ppu, true, c);
  if (!label.texture) return;
  // Engine angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  const double degrees = sprite.uprightLabel ? 0.0 : -(t.rotation() - camera.transform().rotation());
  LabelAround(batch_, label, centre, static_cast<float>(label.width) * std::fabs(scale.x),
              static_cast<float>(label.height) * std::fabs(scale.y), degrees, c.a);
}

void SceneRenderer::DrawLine(const Camera& camera, const LineRenderer& line) {
  if (line.points.size() < 2) return;
  const float width = line.width * PixelsPerUnit(camera, line.points.front());
  const SDL_Color c = ToSdl(line.color);
  for (std::size_t i = 0; i + 1 < line.points.size(); ++i)
    shapes_.Line(ToView(camera.WorldToScreenPoint(line.points[i]).xy()),
                 ToView(camera.WorldToScreenPoint(line.points[i + 1]).xy()), width, c);
}

void SceneRenderer::TrackPressedButton(Engine& engine) {
  pressedNow_ = nullptr;
  const Pointer* pointer = engine.FindSystem<Pointer>();
  const EventSystem* events = EventSystem::Current();
  if (!pointer || !events) {
    pressed_ = nullptr;
    return;
  }
  // The same rule as the event system's: a press counts for the button it went down on, and
  // shows while the pointer is still over that button.
  if (pointer->downThisFrame()) pressed_ = events->ButtonAt(pointer->position());
  if (!pointer->held()) {
    pressed_ = nullptr;
    return;
  }
  const Button* down = pressed_.get();
  if (down && events->ButtonAt(pointer->position()) == down) pressedNow_ = down;
}

std::optional<SDL_FRect> SceneRenderer::ScrollClip(const SceneObject& object) const {
  std::optional<SDL_FRect> clip;
  for (const SceneObject* o = object.parent(); o; o = o->parent()) {
    const ScrollRect* scroll = o->GetComponent<ScrollRect>();
    if (!scroll || !scroll->shown()) continue;
    const RectTransform* port = scroll->viewport ? scroll->viewport.get() : o->GetComponent<RectTransform>();
    if (port) clip = Intersect(clip, ToView(port->ScreenRect()));
  }
  return clip;
}

void SceneRenderer::SetClip(const std::optional<SDL_FRect>& clip) {
  if (!clip) {
    batch_.SetClip(nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
  const SDL_Rect r{x0, y0, std::max(0, static_cast<int>(std::lround(clip->x + clip->w)) - x0),
                   std::max(0, static_cast<int>(std::lround(clip->y + clip->h)) - y0)};
  batch_.SetClip(&r);
}

void SceneRenderer::DrawInterface(Engine& engine) {
  InterfaceSystem* ui = engine.FindSystem<InterfaceSystem>();
  if (!ui) return;
  TrackPressedButton(engine);
  ui->ForEachElement([this](const InterfaceElement& e) {
    const std::optional<SDL_FRect> clip = ScrollClip(e.object);
    if (clip && (clip->w <= 0 || clip->h <= 0)) return;
    if (const auto* image = dynamic_cast<const Image*>(&e.graphic)) {
      DrawImage(*image, e, clip);
    } else if (const auto* text = dynamic_cast<const Text*>(&e.graphic)) {
      SetClip(clip);
      DrawText(*text, e);
    }
  });
}

void SceneRenderer::DrawImage(const Image& image, const InterfaceElement& e,
                              const std::optional<SDL_FRect>& clip) {
  Color tint = image.color;
  if (const Button* b = e.object.GetComponent<Button>(); b && b->shown()) {
    if (!b->interactable)
      tint = tint * kDisabledTint;
    else if (b == pressedNow_)
      tint = tint * kPressedTint;
  }
  const SDL_Color color = ToSdl(tint);
  if (color.a == 0) return;
  SDL_FRect box = ToView(e.screenRect);
  if (box.w < 0) box = {box.x + box.w, box.y, -box.w, box.h};
  if (box.h < 0) box = {box.x, box.y + box.h, box.w, -box.h};
  const PictureShape shape = ShapeOf(image.sprite);
  const bool round = shape == PictureShape::Circle || shape == PictureShape::Ball;
  if (round || image.preserveAspect) {
    // A square picture keeps its proportions: the largest square centred in the rectangle.
    const float side = std::min(box.w, box.h);
    box = {box.x + (box.w - side) * 0.5f, box.y + (box.h - side) * 0.5f, side, side};
  }

  std::optional<SDL_FRect> area = clip;
  if (image.type == Image::Type::Filled) {
    const float f = image.fillAmount();
    if (f <= 0) return;
    switch (image.fillMethod) {
      case Image::FillMethod::Horizontal:
        area = Intersect(area, image.fillOrigin == 1
                                   ? SDL_FRect{box.x + box.w * (1 - f), box.y, box.w * f, box.h}
                                   : SDL_FRect{box.x, box.y, box.w * f, box.h});
        break;
      case Image::FillMethod::Vertical:
        area = Intersect(area, image.fillOrigin == 1
                                   ? SDL_FRect{box.x, box.y, box.w, box.h * f}
                                   : SDL_FRect{box.x, box.y + box.h * (1 - f), box.w, box.h * f});
        break;
      case Image::FillMethod::Radial360: {
        // Origins bottom, right, top, left; the slice grows clockwise.
        static constexpr float kStart[] = {90, 0, 270, 180};
        SetClip(area);
        shapes_.Pie(box, kStart[std::clamp(image.fillOrigin, 0, 3)], f, round, color);
        return;
      }
    }
    if (area->w <= 0 || area->h <= 0) return;
  }
  SetClip(area);
  switch (shape) {
    case PictureShape::Circle:
      shapes_.Circle({box.x + box.w * 0.5f, box.y + box.h * 0.5f}, box.w * 0.5f, color);
      break;
    case PictureShape::Ball:
      shapes_.Ball({box.x + box.w * 0.5f, box.y + box.h * 0.5f}, box.w * 0.5f, color);
      break;
    case PictureShape::RoundedRect:
      shapes_.RoundedRect(box, std::min(std::min(box.w, box.h) * kCornerOfSide, viewHeight_ * kCornerOfView),
                          color);
      break;
    case PictureShape::Rect: shapes_.Rect(box, color); break;
  }
}

void SceneRenderer::DrawText(const Text& text, const InterfaceElement& e) {
  const auto* rect = e.object.GetComponent<RectTransform>();
  if (!rect || text.text.empty()) return;
  Rect layout;
  RectTransform::ScreenMap map;
  float ppu = 1;
  if (!rect->Resolve(layout, map, ppu)) return;
  // Laid out at the element's unscaled size, then mapped through its scales like the
  // rectangle itself, so an animated label grows with its panel.
  const TextPainter::Align align = HorizontalOf(text.alignment);
  const SDL_Color c = ToSdl(text.color);
  const TextPainter::Image img =
      text_.Get(text.text, static_cast<float>(text.fontSize) * ppu * scaleY_, text.bold, c,
                static_cast<int>(std::floor(layout.width * scaleX_)), align);
  if (!img.texture) return;
  const float w = static_cast<float>(img.width) / scaleX_, h = static_cast<float>(img.height) / scaleY_;
  const float x = align == TextPainter::Align::Left    ? layout.x
                  : align == TextPainter::Align::Right ? layout.xMax() - w
                                                       : layout.x + (layout.width - w) * 0.5f;
  const int v = VerticalOf(text.alignment);
  const float y = v == 0 ? layout.yMax() - h : v == 2 ? layout.y : layout.y + (layout.height - h) * 0.5f;
  SDL_FRect dst = ToView(map.Apply(Rect{x, y, w, h}));
  if (dst.w <= 0 || dst.h <= 0) return;
  // Whole pixels when unscaled: a glyph texture drawn between pixels would be blurred.
  if (map.scale.x == 1 && map.scale.y == 1) {
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  batch_.Image(img.texture, img.src, dst, Fade(c.a));
}

}  // namespace zv
