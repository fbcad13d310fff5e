// A desktop process: the shipped configuration is found next to the program, and a second
// copy of the game is kept out of the data folder by its lock.
#include "platform/host/HostPlatform.h"

namespace zv {

std::optional<std::string> HostPlatform::ShippedDataFolder() { return std::nullopt; }
bool HostPlatform::LocksDataFolder() { return true; }

}  // namespace zv
