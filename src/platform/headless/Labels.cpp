// Reads text labels for the driver's `object` command.
#include "platform/headless/Labels.h"

#include "platform/engine/SceneObject.h"
#include "platform/present/FontSize.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"

namespace zv {

std::optional<std::string> LabelText(const SceneObject& object) {
  // A Text wins over a sprite, and its string is returned even when empty or disabled; only an
  // empty sprite label counts as none.
  if (const Text* label = object.GetComponent<Text>()) return label->text;
  if (const auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && !sprite->label.empty())
    return sprite->label;
  return std::nullopt;
}

std::optional<float> LabelFontPx(const SceneObject& object) {
  // Same order of choice as LabelText, so `text` and `font_px` in one `object` answer describe the
  // same label.
  if (const Text* label = object.GetComponent<Text>()) return DrawnFontPx(*label);
  if (const auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && !sprite->label.empty())
    return DrawnFontPx(*sprite);
  return std::nullopt;
}

std::vector<std::string> LabelTexts(const SceneObject& root) {
  std::vector<std::string> texts;
  // A lambda cannot name itself, so it gets itself as `self` to recurse.
  auto walk = [&](auto& self, const SceneObject& o) -> void {
    // Skips the whole branch, since nothing below an inactive object is active; an inactive root
    // gives an empty list.
    if (!o.activeInHierarchy()) return;
    // A disabled label shows nothing, so it is not read either.
    if (const Text* label = o.GetComponent<Text>(); label && label->enabled()) texts.push_back(label->text);
    for (const ObjectRef& child : o.children())
      if (const SceneObject* c = child.get()) self(self, *c);
  };
  walk(walk, root);
  return texts;
}

}  // namespace zv
