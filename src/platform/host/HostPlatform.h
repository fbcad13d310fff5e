// What the program's launch depends on that differs by platform: where the shipped
// configuration is, and how the data folder is owned. HostPlatform.desktop.cpp, .web.cpp.
#pragma once
#include <optional>
#include <string>

namespace zv {

class HostPlatform {
 public:
  // The folder the platform puts the shipped configuration in, where it has a fixed one (a
  // page's preloaded files); nothing where the program finds it from its own place.
  static std::optional<std::string> ShippedDataFolder();
  // Whether the game owns its data folder by locking it (a desktop process, against a second
  // copy); false where the platform sees to that (a page, through the tabs' Web Lock).
  static bool LocksDataFolder();
};

}  // namespace zv
