/*
 * Builds interface objects and animation states for the scene code. Element, Fill and Canvas
 * create an object with its layout. Label, Picture, ButtonWith and Skin add components to an
 * object that already exists, so creation comes first, and BallPicture chains both kinds. The
 * animation functions touch no scene: they return a state whose sampler computes a pose from the
 * initial one.
 */
#include "scenes/SceneKit.h"

#include <cmath>

#include "game/TierSkin.h"
#include "platform/present/Button.h"
#include "platform/present/Canvas.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"
#include "scenes/Palette.h"

namespace zv::kit {

SceneObject& Element(Engine& e, SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size) {
  SceneObject& o = e.CreateObject(std::move(name), &parent);
  auto& rt = o.AddComponent<RectTransform>();
  // One value serves as both anchors and pivot, so the offset runs from a point of the parent to
  // the same point of the element. With anchor {1, 0.5} and offset {-40, 0}, the right edge sits
  // 40 units inside the parent's right edge.
  rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
  rt.anchoredPosition = offset;
  rt.sizeDelta = size;
  return o;
}

SceneObject& Fill(Engine& e, SceneObject& parent, std::string name) {
  SceneObject& o = e.CreateObject(std::move(name), &parent);
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

SceneObject& Canvas(Engine& e, std::string name, int sortingOrder, float match, SceneObject* parent) {
  SceneObject& o = e.CreateObject(std::move(name), parent);
  // The qualified name is needed: inside this namespace a plain Canvas means this function, not
  // the component.
  o.AddComponent<zv::Canvas>().SetSortingOrder(sortingOrder);
  auto& scaler = o.AddComponent<CanvasScaler>();
  scaler.referenceResolution = kReference;
  scaler.matchWidthOrHeight = match;
  o.AddComponent<RectTransform>();
  return o;
}

Text& Label(SceneObject& o, std::string text, int fontSize, Color color, Text::Alignment alignment,
            bool bold) {
  auto& t = o.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  t.bold = bold;
  // Text takes no presses, so a caption lying over a button does not keep them from the picture
  // underneath.
  t.raycastTarget = false;
  return t;
}

Image& Picture(SceneObject& o, std::string sprite, Color color, bool raycastTarget) {
  auto& img = o.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  img.raycastTarget = raycastTarget;
  return img;
}

Button& ButtonWith(SceneObject& o, std::string caption, Color face, Color textColor, int fontSize) {
  // The picture must be a raycast target, which Picture's default is not; the caption above it
  // lets presses through.
  Picture(o, "button", face, true);
  auto& b = o.AddComponent<Button>();
  // An empty caption creates no child, which leaves the face free for the caller's own content.
  if (!caption.empty()) {
    SceneObject& label = b.engine().CreateObject("Text", &o);
    label.AddComponent<RectTransform>().Stretch();
    Label(label, std::move(caption), fontSize, textColor, Text::Alignment::MiddleCenter, true);
  }
  return b;
}

SceneObject& BallPicture(Engine& e, SceneObject& parent, std::string name, int number, Vec2 anchor,
                         Vec2 offset, float size) {
  const Tier* row = FindTier(number);
  // An unknown number borrows the first tier's colours but still shows its own digits.
  const Tier& tier = row ? *row : kTiers[0];
  const palette::BallColours& colours = palette::ColoursOf(tier);
  const std::string digits = std::to_string(number);
  SceneObject& ball = Element(e, parent, std::move(name), anchor, offset, {size, size});
  Image& face = Picture(ball, "ball" + digits, colours.face);
  // Longer numbers get a smaller share of the ball so that they fit: at size 100, 64 is drawn at
  // 44, 128 at 36 and 1024 at 28.
  const float share = number >= 1000 ? 0.28f : number >= 100 ? 0.36f : 0.44f;
  Text& label = Label(Fill(e, ball, "Number"), digits, static_cast<int>(size * share), colours.label,
                      Text::Alignment::MiddleCenter, true);
  TierSkin& skin = Skin(ball, tier);
  skin.image = &face;
  skin.text = &label;
  return ball;
}

TierSkin& Skin(SceneObject& o, const Tier& tier) {
  auto& skin = o.AddComponent<TierSkin>();
  const palette::BallColours& standard = palette::ColoursOf(tier, palette::kStandard);
  const palette::BallColours& safe = palette::ColoursOf(tier, palette::kColorBlindSafe);
  skin.standard = {standard.face, standard.label};
  skin.colorBlind = {safe.face, safe.label};
  return skin;
}

AnimationState PopIn(std::string name, float seconds) {
  AnimationState s;
  s.name = std::move(name);
  s.length = seconds;
  s.channels = AnimationState::kScale;
  s.decorative = true;
  s.sample = [](float t, const AnimationPose& initial) {
    // Grows fast past its size, then settles back: a pop, never a slow swell.
    const float u = t >= 1 ? 1 : t;
    // A quarter sine lifts the factor from 0.55 to 1.25 at u = 0.55, then a line brings it down to
    // 1 at u = 1. Both parts give 1.25 where they meet, so there is no jump.
    const float k =
        u < 0.55f ? 0.55f + 0.7f * std::sin(u / 0.55f * 1.5707963f) : 1.25f - 0.25f * ((u - 0.55f) / 0.45f);
    AnimationPose p = initial;
    p.scale = {initial.scale.x * k, initial.scale.y * k, initial.scale.z};
    return p;
  };
  return s;
}

AnimationState Bounce(std::string name, float seconds, float amount) {
  AnimationState s;
  s.name = std::move(name);
  s.length = seconds;
  s.loop = true;
  s.decorative = true;
  s.channels = AnimationState::kScale | AnimationState::kPosition;
  // The amount is captured by value because the sampler outlives this call.
  s.sample = [amount](float t, const AnimationPose& initial) {
    const float phase = t - std::floor(t);
    // The sine is zero at both ends of the phase, so the loop repeats without a seam. With amount
    // 0.06, phase 0.25 gives x 1.06 and y 0.94, and phase 0.75 the reverse.
    const float squash = std::sin(phase * 6.2831853f) * amount;
    AnimationPose p = initial;
    p.scale = {initial.scale.x * (1 + squash), initial.scale.y * (1 - squash), initial.scale.z};
    // The absolute value lowers y in both halves of the cycle, by 0.12 at the peaks for amount
    // 0.06.
    p.position.y = initial.position.y - std::fabs(squash) * 2;
    return p;
  };
  return s;
}

}  // namespace zv::kit
