// The registered holder's switches, for callers that have no holder at hand.
#include "storage/AppFlags.h"

namespace zv {

bool AppFlags::ShowAds() {
  const AppFlags* flags = Current();
  return flags && flags->isShowAds;
}

}  // namespace zv
