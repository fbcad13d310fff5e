// POSIX file I/O of the stores and loaders: bounded reads, durable replacement, exclusive
// creation, moving aside, and clearing what killed writers left. What the platform's file
// system does differently (the browser's journal) is PlatformFiles'.
#include "platform/services/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>  // mkostemp
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/services/PlatformFiles.h"

namespace zv {
namespace {

std::string Reason(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Closes on scope exit; close errors matter only where checked explicitly.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  bool CloseChecked() {
    const int f = fd;
    fd = -1;
    return ::close(f) == 0;
  }
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SyncFolder(const std::string& folder, std::string& error) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
    error = Reason("cannot flush the folder", folder);
    return false;
  }
  return true;
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandom = 6;  // the X's of mkostemp

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// OpenRegular, also giving the file's status.
int OpenChecked(const std::string& path, int flags, unsigned mode, struct stat& st, std::string& error) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    const int openErrno = errno;
    error = Reason("cannot open", path);
    errno = openErrno;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = Reason("cannot inspect", path);
    ::close(fd);
    errno = EIO;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "cannot use " + path + ": it is " + KindOf(st.st_mode) + ", not a regular file";
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  // A file written in place that has other names is also some other file: appending to it,
  // truncating it or changing its mode would change that one too.
  if ((flags & O_ACCMODE) != O_RDONLY && st.st_nlink > 1) {
    error = "cannot use " + path + ": it has " + std::to_string(st.st_nlink) +
            " hard links, so writing to it would change another file too";
    ::close(fd);
    errno = EMLINK;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// Writes `bytes` durably into a new temporary file next to `path`; returns its name. The
// name is unique (two writers never share one) and mkostemp creates it with O_EXCL, which
// refuses any existing name, a planted link included (O_NOFOLLOW says so once more).
std::optional<std::string> WriteTemp(const std::string& path, std::string_view bytes, std::string& error,
                                     unsigned mode) {
  const std::string pattern = path + std::string(kTempMark) + std::string(kTempRandom, 'X');
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Fd out(::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW));
  if (out.fd < 0) {
    error = Reason("cannot create a temporary file for", path);
    return std::nullopt;
  }
  std::string temp(name.data());
  if (::fchmod(out.fd, static_cast<mode_t>(mode)) != 0 || !WriteAll(out.fd, bytes) || ::fsync(out.fd) != 0 ||
      !out.CloseChecked()) {
    error = Reason("cannot write", temp);
    ::unlink(temp.c_str());
    return std::nullopt;
  }
  return temp;
}

// Records the change of `path` to `bytes` before it is made; a refused one is not made, so
// its temporary file goes, and errno keeps the refusal's reason.
bool RecordOrDiscard(const std::string& path, std::string_view bytes, const std::string& temp,
                     std::string& error) {
  if (PlatformFiles::Record(path, bytes, error)) return true;
  const int refusal = errno;
  ::unlink(temp.c_str());
  errno = refusal;
  return false;
}

}  // namespace

int AtomicFile::OpenRegular(const std::string& path, int flags, unsigned mode, std::string& error) {
  struct stat st {};
  return OpenChecked(path, flags, mode, st, error);
}

bool AtomicFile::MakePrivate(const std::string& path, std::string& error) {
  struct stat st {};
  // Opened for reading, but it is the mode of this one file that changes: never through a
  // link, never a file with other names.
  Fd file(OpenChecked(path, O_RDONLY | O_NOFOLLOW, 0, st, error));
  if (file.fd < 0) return false;
  if (st.st_nlink > 1) {
    error = "cannot make " + path + " private: it has " + std::to_string(st.st_nlink) + " hard links";
    return false;
  }
  if ((st.st_mode & 07777) != 0600 && ::fchmod(file.fd, 0600) != 0) {
    error = Reason("cannot make private", path);
    return false;
  }
  return true;
}

bool AtomicFile::WriteOutput(const std::string& path, std::string_view bytes, std::string& error,
                             unsigned mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "cannot write " + path + ": it is " + KindOf(st.st_mode) + ", not a regular file";
    return false;
  }
  return Write(path, bytes, error, mode);
}

std::optional<std::string> AtomicFile::WriteNumbered(const std::string& folder, std::string_view prefix,
                                                     std::string_view suffix, std::string_view bytes,
                                                     std::string& error) {
  constexpr int kLast = 99999;
  for (int n = 1; n <= kLast; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    const std::string path = folder + "/" + std::string(prefix) + number + std::string(suffix);
    // O_EXCL refuses every existing name, a link (even one to nothing) included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = Reason("cannot create", path);
      return std::nullopt;
    }
    ::close(fd);
    if (Write(path, bytes, error)) return path;
    ::unlink(path.c_str());  // the empty file reserved above
    return std::nullopt;
  }
  error = "cannot write in " + folder + ": every name from " + std::string(prefix) + "001" +
          std::string(suffix) + " on is taken";
  return std::nullopt;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, std::size_t maxBytes) {
  ReadResult result;
  struct stat st {};
  Fd in(OpenChecked(path, O_RDONLY, 0, st, result.error));
  if (in.fd < 0) {
    if (errno == ENOENT) {
      result.error.clear();
      return result;
    }
    result.status = ReadStatus::Failed;
    return result;
  }
  const auto tooLarge = [&](std::uint64_t size) {
    result.status = ReadStatus::Failed;
    result.error = "cannot read " + path + ": it has " + std::to_string(size) + " bytes, more than the " +
                   std::to_string(maxBytes) + " it may have";
    result.bytes.clear();
    return result;
  };
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
    return tooLarge(static_cast<std::uint64_t>(st.st_size));
  result.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(in.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::Failed;
      result.error = Reason("cannot read", path);
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    result.bytes.append(buf, static_cast<std::size_t>(n));
    if (result.bytes.size() > maxBytes) return tooLarge(result.bytes.size());  // it grew while being read
  }
  result.status = ReadStatus::Ok;
  return result;
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error, unsigned mode) {
  const auto temp = WriteTemp(path, bytes, error, mode);
  if (!temp) return false;
  if (!RecordOrDiscard(path, bytes, *temp, error)) return false;
  if (::rename(temp->c_str(), path.c_str()) != 0) {
    error = Reason("cannot rename the new file over", path);
    ::unlink(temp->c_str());
    std::string unused;
    PlatformFiles::RecordAsIs(path, unused);  // the journal holds the bytes that were not written
    return false;
  }
  if (!SyncFolder(FolderOf(path), error)) return false;
  PlatformFiles::Persist();
  return true;
}

AtomicFile::CreateStatus AtomicFile::CreateNew(const std::string& path, std::string_view bytes,
                                               std::string& error, unsigned mode) {
  const auto temp = WriteTemp(path, bytes, error, mode);
  if (!temp) return CreateStatus::Failed;
  // Checked first, so that a journal never records a file that is not made; PlaceNew then
  // refuses an existing name itself where the file system can.
  int linked = -1;
  if (Exists(path)) {
    errno = EEXIST;
  } else if (!RecordOrDiscard(path, bytes, *temp, error)) {
    return CreateStatus::Failed;
  } else {
    linked = PlatformFiles::PlaceNew(*temp, path);
  }
  const int linkErrno = errno;
  ::unlink(temp->c_str());
  if (linked != 0) {
    if (linkErrno == EEXIST) return CreateStatus::Existed;
    errno = linkErrno;
    error = Reason("cannot create", path);
    return CreateStatus::Failed;
  }
  if (!SyncFolder(FolderOf(path), error)) return CreateStatus::Failed;
  PlatformFiles::Persist();
  return CreateStatus::Created;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, std::string& error) {
  const LocalDateTime t = LocalDateTime::SystemNow();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, ".bad-%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  for (int attempt = 1; attempt < 1000; ++attempt) {
    std::string target = path + stamp;
    if (attempt > 1) {
      target += '-';
      target += std::to_string(attempt);
    }
    if (PlatformFiles::RenameNoReplace(path, target) == 0) {
      if (!SyncFolder(FolderOf(path), error)) return std::nullopt;
      return target;
    }
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // The file system cannot rename without replacing: check first, then rename.
      struct stat st {};
      if (::lstat(target.c_str(), &st) == 0) continue;
      if (::rename(path.c_str(), target.c_str()) == 0) {
        if (!PlatformFiles::RecordAsIs(target, error) || !PlatformFiles::RecordAsIs(path, error)) {
          ::rename(target.c_str(), path.c_str());  // a refused move is not made
          return std::nullopt;
        }
        if (!SyncFolder(FolderOf(path), error)) return std::nullopt;
        PlatformFiles::Persist();
        return target;
      }
    }
    error = Reason("cannot move aside", path);
    return std::nullopt;
  }
  error = "cannot move aside " + path + ": too many earlier copies";
  return std::nullopt;
}

bool AtomicFile::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string AtomicFile::FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool AtomicFile::EnsureFolder(const std::string& folder, std::string& error) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    error = Reason("cannot use the folder", folder);
    return false;
  }
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !EnsureFolder(folder.substr(0, slash), error)) return false;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason("cannot create the folder", folder);
    return false;
  }
  return true;
}

bool AtomicFile::IsTempName(std::string_view name) {
  const auto mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos || mark == 0 || name.size() - mark - kTempMark.size() != kTempRandom)
    return false;
  for (const char c : name.substr(mark + kTempMark.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::optional<bool> AtomicFile::StoragePersisted() { return PlatformFiles::StoragePersisted(); }

int AtomicFile::RemoveLeftoverTemps(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // unlinkat removes a link itself, never what it points to, and refuses folders.
    if (IsTempName(entry->d_name) && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace zv
