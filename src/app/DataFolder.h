// The folder of everything the game stores for one user: a named one, the user's default
// one, or a fresh temporary one that is removed with this object. A folder the game writes
// to is owned by one process at a time: this object holds an advisory lock on the folder
// itself for its whole life (and notes its process id in "zelvora.lock"), so a second copy
// of the game on the same folder is refused instead of overwriting the first one's saves.
#pragma once
#include <stdexcept>
#include <string>

namespace zv {

// A folder that cannot be found, created or owned; what() says which and why, on one line.
class DataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolder {
 public:
  static constexpr const char* kLockFile = "zelvora.lock";
  // Own: the game will write to the folder (the lock is taken, and the temporary files a
  // killed copy left are removed). ReadOnly: only read (no lock; the game's writes replace
  // files whole, so a reader never sees half of one).
  enum class Use { Own, ReadOnly };

  // The folder at `path`, created when missing (mode 0700, its missing parents as usual).
  // Throws DataFolderError, also when another process owns it.
  static DataFolder At(const std::string& path, Use use = Use::Own);
  // $XDG_DATA_HOME/zelvora when XDG_DATA_HOME is an absolute path, else ~/.local/share/zelvora.
  static DataFolder UserDefault(Use use = Use::Own);
  // A new, empty folder under the system's temporary folder, removed (with its contents) by
  // the destructor.
  static DataFolder Temporary();

  DataFolder(DataFolder&& other) noexcept;
  DataFolder& operator=(DataFolder&&) = delete;
  DataFolder(const DataFolder&) = delete;
  ~DataFolder();

  const std::string& path() const { return path_; }
  bool temporary() const { return temporary_; }

 private:
  DataFolder(std::string path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
  // Takes the folder's lock for this object; throws DataFolderError when it is taken or the
  // folder's file system cannot lock.
  void Own();

  std::string path_;
  bool temporary_;
  int lock_ = -1;  // the folder's descriptor, locked, while owned
};

}  // namespace zv
