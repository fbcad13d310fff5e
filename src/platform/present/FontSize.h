// The size at which a label's text is drawn on screen, as the window draws it: the em size of
// the font in screen pixels. Labels are given by their line height; the shipped font's line
// is `kLineHeightPerEm` ems high (the window measures its own font; a window test checks the two agree).
#pragma once

namespace zv {

class Text;
class SpriteRenderer;

// DejaVu Sans (regular and bold): ascent + descent over the em, (1901 + 483) / 2048.
inline constexpr float kLineHeightPerEm = 1.1641f;

// The em size of `label`'s text in screen pixels, canvas scale and every transform scale
// applied; 0 when the label is under no canvas. Main thread, any time after the label is created.
float DrawnFontPx(const Text& label);
// The em size of a world label (a ball's number) through the main camera in screen pixels,
// the object's scale applied; 0 without a label or a main camera.
float DrawnFontPx(const SpriteRenderer& sprite);

}  // namespace zv
