// An interface picture: a named picture, tinted by the graphic's colour, drawn whole or
// partly (a progress bar fills from one edge by its fill amount).
#pragma once
#include <string>

#include "platform/present/Graphic.h"

namespace zv {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  // Scene values. The picture's name as the renderer knows it; empty draws a plain colour.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Edge the fill grows from: 0 left or bottom (radial: bottom), 1 right or top.
  int fillOrigin = 0;
  bool preserveAspect = false;

  // Fraction drawn when the type is Filled, always within 0..1.
  float fillAmount() const { return fillAmount_; }
  // Clamps to 0..1; a value that is not a number reads as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace zv
