// The application's icon, drawn offscreen with the painters the game draws its balls with:
// one labelled disc centred on a square of background colour, as the bytes of a PNG file.
#pragma once
#include <string>

#include "platform/present/Color.h"

namespace zv {

class IconPainter {
 public:
  struct Disc {
    Color fill;
    std::string label;  // UTF-8, drawn bold in the middle
    Color ink;
  };
  // Smallest and largest icon side, in pixels.
  static constexpr int kMinSize = 16;
  static constexpr int kMaxSize = 4096;

  // Draws `disc` across 80 % of a `size` × `size` square of `background` (the part that
  // every launcher's mask keeps) and encodes it into `png`. Needs no display; any thread that
  // owns no other SDL state. Returns false with the reason in `error`.
  static bool Draw(int size, Color background, const Disc& disc, std::string& png, std::string& error);
};

}  // namespace zv
