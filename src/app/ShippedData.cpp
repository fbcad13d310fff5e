// Finding the shipped configuration from the executable's own place.
#include "app/ShippedData.h"

#include <cstdlib>
#include <system_error>

#include "platform/host/HostPlatform.h"

namespace zv {
namespace fs = std::filesystem;

std::string ShippedData::Locate() {
  const char* dir = std::getenv("ZELVORA_CONFIG_DIR");
  // Neither this override nor the platform's fixed folder is checked for kMarker; only the
  // candidates below are.
  if (dir && *dir) return dir;
  if (const auto fixed = HostPlatform::ShippedDataFolder()) return *fixed;
  return First(Candidates(ExecutableDir()));
}

std::vector<fs::path> ShippedData::Candidates(const fs::path& exeDir) {
  return {exeDir / ".." / "share" / "games" / "zelvora", exeDir / "data", exeDir / ".." / "data"};
}

std::string ShippedData::First(const std::vector<fs::path>& candidates) {
  std::string looked;
  for (const fs::path& c : candidates) {
    std::error_code ec;
    // Folds the ".." out by text alone, so /usr/bin/../share/games/zelvora is tested, returned and
    // reported as /usr/share/games/zelvora.
    const fs::path normal = fs::absolute(c, ec).lexically_normal();
    // With `ec` passed, a place that is missing or cannot be examined counts as a miss instead of
    // throwing, and the search goes on.
    if (!ec && fs::is_regular_file(normal / kMarker, ec)) return normal.string();
    looked += (looked.empty() ? "" : ", ") + normal.string();
  }
  throw ShippedDataError("cannot find the game's data (" + std::string(kMarker) + ") in " + looked +
                         "; reinstall the game or set ZELVORA_CONFIG_DIR");
}

fs::path ShippedData::ExecutableDir() {
  std::error_code ec;
  // The kernel's link names the real executable, so a start through a symlink elsewhere still
  // searches beside the real file.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw ShippedDataError("cannot find the game's own file (/proc/self/exe): " + ec.message());
  return exe.parent_path();
}

}  // namespace zv
