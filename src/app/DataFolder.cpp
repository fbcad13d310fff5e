// Data folder resolution and the temporary folder of driven runs.
#include "app/DataFolder.h"

#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

namespace zv {
namespace fs = std::filesystem;

DataFolder DataFolder::At(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec))
    throw DataFolderError("cannot use data folder '" + path + "': " + (ec ? ec.message() : "not a folder"));
  return DataFolder(fs::absolute(path, ec).lexically_normal().string(), false);
}

DataFolder DataFolder::UserDefault() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return At((fs::path(xdg) / "zelvora").string());
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw DataFolderError("cannot find a data folder: set --data-dir, XDG_DATA_HOME or HOME");
  return At((fs::path(home) / ".local" / "share" / "zelvora").string());
}

DataFolder DataFolder::Temporary() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zelvora-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw DataFolderError("cannot create a temporary data folder in '" + base.string() + "': " + std::strerror(errno));
  return DataFolder(buffer.data(), true);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, false)) {}

DataFolder::~DataFolder() {
  if (!temporary_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace zv
