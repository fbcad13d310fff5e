/*
 * Plays the tap sound and activates the given panel; a missing audio manager or panel skips only
 * its own half.
 */
#include "ui/PanelGameplay.h"

#include "storage/AudioManager.h"

namespace zv {

void PanelGameplay::Open(const ObjectRef& panel) {
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->btn);
  if (SceneObject* p = panel.get()) p->SetActive(true);
}

}  // namespace zv
