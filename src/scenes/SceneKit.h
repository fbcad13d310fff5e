// Small builders shared by the scene files: interface elements laid out in canvas units
// (reference 1080 × 1920), labels, buttons, pictures, and the animation states the
// scenes use. What an editor would do by hand, written once.
#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/present/AnimationState.h"
#include "platform/present/Color.h"
#include "platform/present/Text.h"

namespace zv {

class Button;
class Image;
class RectTransform;
class TierSkin;
struct Tier;

namespace kit {

inline constexpr Vec2 kReference{1080, 1920};
// The least line height of a label a player reads, canvas units: its em is then 12.6 CSS px on
// a 360-px-wide phone (44 / 1.164 line per em / 3 units per CSS px), 12 with room for rounding.
inline constexpr int kSmallestFont = 44;

// An object with a RectTransform anchored at `anchor` (fractions of the parent), its
// pivot there too, placed `offset` canvas units from it, `size` large.
SceneObject& Element(Engine& e, SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size);
// An element stretched over the whole parent.
SceneObject& Fill(Engine& e, SceneObject& parent, std::string name);
// A root canvas with its scaler (match `match`). With a `parent` (a plain object, not an
// interface element) it is still a root canvas, and lives and survives with that parent.
SceneObject& Canvas(Engine& e, std::string name, int sortingOrder, float match = 0,
                    SceneObject* parent = nullptr);

Text& Label(SceneObject& o, std::string text, int fontSize, Color color,
            Text::Alignment alignment = Text::Alignment::MiddleCenter, bool bold = false);
Image& Picture(SceneObject& o, std::string sprite, Color color, bool raycastTarget = false);
// A button: a picture that takes presses, with a centred caption.
Button& ButtonWith(SceneObject& o, std::string caption, Color face, Color textColor, int fontSize = 52);

// A ball of tier `number` as an interface picture: sprite "ball<number>" in the tier's
// colour with its number on it, `size` canvas units across.
SceneObject& BallPicture(Engine& e, SceneObject& parent, std::string name, int number, Vec2 anchor,
                         Vec2 offset, float size);

// Gives `o` the colours of `tier` in both ball palettes (a TierSkin); the caller names
// what takes them.
TierSkin& Skin(SceneObject& o, const Tier& tier);

// Animation states.
AnimationState PopIn(std::string name, float seconds = 0.25f);
AnimationState Bounce(std::string name, float seconds = 1.0f, float amount = 0.06f);

}  // namespace kit
}  // namespace zv
