/*
 * Paints one tier's picture in the chosen palette: showing it reads the player's setting, while a
 * palette switch hands the new choice straight to the engine's skins.
 */
#include "game/TierSkin.h"

#include "platform/present/Image.h"
#include "platform/present/SpriteRenderer.h"
#include "platform/present/Text.h"
#include "storage/PlayerSettings.h"

namespace zv {

void TierSkin::OnShow() { Apply(PlayerSettings::ColorBlind()); }

void TierSkin::Apply(bool useColorBlind) {
  const Look& look = useColorBlind ? colorBlind : standard;
  for (const Ref<SpriteRenderer>& s : sprites)
    if (SpriteRenderer* sprite = s.get()) {
      sprite->color = look.face;
      sprite->labelColor = look.label;
    }
  // A skin need not have all three kinds of target; an empty reference is skipped.
  if (Image* i = image.get()) i->color = look.face;
  if (Text* t = text.get()) t->color = look.label;
}

void TierSkin::ApplyEverywhere(Engine& engine, bool useColorBlind) {
  engine.ForEachObject([useColorBlind](SceneObject& o) {
    for (const auto& c : o.components())
      if (auto* skin = dynamic_cast<TierSkin*>(c.get())) skin->Apply(useColorBlind);
  });
}

}  // namespace zv
