// A picture in the world (not the interface): a filled circle or box of a colour, with an
// optional centred label, drawn at its object's world pose and scale. The window draws
// sprites in sorting order, then in hierarchy order. Plain scene values; copyable.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/present/Color.h"

namespace zv {

class SpriteRenderer : public Component {
 public:
  // None: only the label (a floating score).
  enum class Shape { Circle, Box, None };
  Shape shape = Shape::Circle;
  Color color = Color::White();
  // World units at scale 1: the circle's radius, or the box's width and height.
  float radius = 0.5f;
  Vec2 size{1, 1};
  // Text drawn centred on the sprite; `labelSize` is the text's height in world units.
  std::string label;
  Color labelColor = Color::White();
  float labelSize = 0.5f;
  // Keeps the label level on screen while the sprite turns (a rolling ball stays readable).
  bool uprightLabel = false;
  // A circle drawn with light and shade, as a ball rather than a flat disc.
  bool shaded = false;
  int sortingOrder = 0;
  // Tint multiplied into the colour (an animation may fade it).
  float alpha = 1;
};

}  // namespace zv
