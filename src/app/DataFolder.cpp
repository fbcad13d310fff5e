// Data folder resolution, its ownership lock and the temporary folder of driven runs.
#include "app/DataFolder.h"

#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "platform/host/HostPlatform.h"
#include "platform/services/AtomicFile.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

// The process id the owner noted in the lock file, or "" when there is none.
std::string OwnerOf(const std::string& file) {
  std::string pid = AtomicFile::Read(file, 64).bytes;
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

// Notes this process in the lock file, for the message a second copy gives; never through a
// link or into a file with other names.
void NoteOwner(const std::string& file) {
  std::string error;
  const int fd = AtomicFile::OpenRegular(file, O_RDWR | O_CREAT | O_NOFOLLOW, 0600, error);
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (fd < 0) {
    std::cerr << "zelvora: cannot note this process: " << error << '\n';
    return;
  }
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    std::cerr << "zelvora: cannot note this process in '" << file << "': " << std::strerror(errno) << '\n';
  ::close(fd);
}

}  // namespace

DataFolder DataFolder::At(const std::string& path, Use use) {
  std::error_code ec;
  std::string named = path;  // "dir/" names "dir", whose parent must not be made for it
  while (named.size() > 1 && named.back() == '/') named.pop_back();
  const fs::path folder(named);
  if (!fs::exists(folder, ec)) {
    // The folder itself is private to its user; parents are made as any tool would make them.
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(named.c_str(), 0700) != 0 && errno != EEXIST)
      throw DataFolderError("cannot use data folder '" + path + "': " + std::strerror(errno));
  }
  if (!fs::is_directory(folder, ec))
    throw DataFolderError("cannot use data folder '" + path + "': " + (ec ? ec.message() : "not a folder"));
  DataFolder data(fs::absolute(folder, ec).lexically_normal().string(), false);
  if (use == Use::Own) data.Own();
  return data;
}

DataFolder DataFolder::UserDefault(Use use) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return At((fs::path(xdg) / "zelvora").string(), use);
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    throw DataFolderError("cannot find a data folder: set --data-dir, XDG_DATA_HOME or HOME");
  return At((fs::path(home) / ".local" / "share" / "zelvora").string(), use);
}

DataFolder DataFolder::Temporary() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "zelvora-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw DataFolderError("cannot create a temporary data folder in '" + base.string() +
                          "': " + std::strerror(errno));
  DataFolder data(buffer.data(), true);
  data.Own();
  return data;
}

void DataFolder::Own() {
  if (!HostPlatform::LocksDataFolder()) return;  // the platform keeps a second copy out
  // The lock is on the folder itself, not on a file in it: deleting or replacing the lock
  // file cannot let a second copy in.
  lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) throw DataFolderError("cannot lock data folder '" + path_ + "': " + std::strerror(errno));
  const std::string file = path_ + "/" + kLockFile;
  if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      const std::string owner = OwnerOf(file);
      throw DataFolderError("data folder '" + path_ + "' is in use by another copy of the game" +
                            (owner.empty() ? std::string() : " (process " + owner + ")") +
                            "; quit that one first, or give this one another folder with --data-dir");
    }
    // Unlocked, two copies would overwrite each other's saves and remove each other's files.
    throw DataFolderError("cannot lock data folder '" + path_ + "' (" + std::strerror(errno) +
                          "), so it is not used: without the lock another copy of the game could "
                          "overwrite its saves; give a folder on a local disk with --data-dir");
  }
  NoteOwner(file);
  AtomicFile::RemoveLeftoverTemps(path_);
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::exchange(other.temporary_, false)),
      lock_(std::exchange(other.lock_, -1)) {}

DataFolder::~DataFolder() {
  if (temporary_) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // Closing the folder's descriptor releases the lock.
  if (lock_ >= 0) ::close(lock_);
}

}  // namespace zv
