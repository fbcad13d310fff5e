#include "ui/RootManager.h"

#include "storage/UtilGame.h"

namespace zv {

void RootManager::OnStart() {
  version = VersionDigits(Engine::Current().application().version());
  InNewVersion = UtilGame::GetDataBool(UtilGame::KEY_NEWVERSION, false, "none");
}

std::string RootManager::VersionDigits(const std::string& appVersion) {
  std::string digits;
  for (char c : appVersion)
    if (c != '.') digits += c;
  return digits;
}

void RootManager::SetCapInter(bool open) {
  if (RootManager* root = Instance.get()) root->isCapInter = open;
}

}  // namespace zv
