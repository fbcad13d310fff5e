// A text label of the interface: the text, its colour, size and alignment in its rectangle.
#pragma once
#include <string>

#include "platform/present/Graphic.h"

namespace zv {

class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  Text() { color = Color(0.2f, 0.2f, 0.2f, 1); }

  // Scene values. UTF-8; "\n" breaks the line.
  std::string text;
  // Height of a line in canvas units.
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
  bool bold = false;
};

}  // namespace zv
