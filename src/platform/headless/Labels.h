// Text labels as the driver reads them: the label text of one object, and of every active
// label in a subtree. Kept apart from the commands so the text seam can change on its own.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zv {

class SceneObject;

// The text of the object's own label (an interface label, or a world sprite's), or nothing
// when it has none.
std::optional<std::string> LabelText(const SceneObject& object);
// The em size in screen pixels at which that label is drawn, or nothing without a label.
std::optional<float> LabelFontPx(const SceneObject& object);
// The texts of every enabled label on an active object of the subtree (the root included), in
// hierarchy order.
std::vector<std::string> LabelTexts(const SceneObject& root);

}  // namespace zv
