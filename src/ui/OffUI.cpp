/*
 * Flips `index` on each call and switches the listed objects to match, passing over those that no
 * longer exist.
 */
#include "ui/OffUI.h"

namespace zv {

void OffUI::BtnOffUI() {
  // The old index decides: 0 (shown) gives false, so the objects hide and index becomes 1.
  const bool show = index != 0;
  for (const ObjectRef& ref : objOff)
    if (SceneObject* o = ref.get()) o->SetActive(show);
  index = show ? 0 : 1;
}

}  // namespace zv
