// The colours of one tier's picture in both ball palettes: the standard one and the
// colour-blind-safe one the player may choose. On the field a ball's sprite, in the panels
// a ball picture and its number, in an effect its particles. Applied whenever the picture
// is shown, and to every picture at once when the player switches palettes. Scene values;
// copyable; main thread.
#pragma once
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/Color.h"

namespace zv {

class Image;
class SpriteRenderer;
class Text;

class TierSkin : public Component {
 public:
  struct Look {
    Color face;
    Color label;
  };
  // ---- scene values ----
  Look standard, colorBlind;
  std::vector<Ref<SpriteRenderer>> sprites;  // take the face and the label's colour
  Ref<Image> image;                          // takes the face
  Ref<Text> text;                            // takes the label's colour

  void OnShow() override;
  void Apply(bool useColorBlind);
  // Every skin of `engine`, hidden ones and templates too.
  static void ApplyEverywhere(Engine& engine, bool useColorBlind);
};

}  // namespace zv
