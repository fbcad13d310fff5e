/*
 * Supplies the offers' shown and cancel steps, leaving the grant to subclasses.
 */
#include "ui/MenuOffer.h"

#include "storage/AudioManager.h"

namespace zv {

void MenuOffer::OnShow() { Opened(&AudioManager::congra); }

void MenuOffer::BtnCancel() {
  AskInterstitial();
  Close();
}

}  // namespace zv
