// A page: its zelvora.data puts the shipped configuration in /config (web/WebApp.cmake), and
// one tab at a time owns the saves through the tabs' Web Lock (app/web/TabLock.h).
#include "platform/host/HostPlatform.h"

namespace zv {

std::optional<std::string> HostPlatform::ShippedDataFolder() { return "/config"; }
bool HostPlatform::LocksDataFolder() { return false; }

}  // namespace zv
