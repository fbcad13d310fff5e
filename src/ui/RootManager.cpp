/*
 * Sets up the surviving holder of the ad switches and, at start, fills in its version digits and
 * the stored new-version flag.
 */
#include "ui/RootManager.h"

#include "storage/UtilGame.h"

namespace zv {

void RootManager::OnCreate() {
  CreateSurviving();
  // A duplicate from a later scene is not Instance, so it never registers over the first.
  if (Instance.get() == this) Register(Instance);
}

void RootManager::OnDestroyed() {
  Singleton::OnDestroyed();
  Unregister();
}

void RootManager::OnStart() {
  version = VersionDigits(engine().application().version());
  InNewVersion = UtilGame::GetDataBool(UtilGame::KEY_NEWVERSION, false, "none");
}

std::string RootManager::VersionDigits(const std::string& appVersion) {
  std::string digits;
  for (char c : appVersion)
    if (c != '.') digits += c;
  return digits;
}

}  // namespace zv
