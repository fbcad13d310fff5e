// The folder of everything the game stores for one user: a named one, the user's default
// one, or a fresh temporary one that is removed with this object.
#pragma once
#include <stdexcept>
#include <string>

namespace zv {

// A folder that cannot be found or created; what() says which and why, on one line.
class DataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolder {
 public:
  // The folder at `path`, created with its parents when missing. Throws DataFolderError.
  static DataFolder At(const std::string& path);
  // $XDG_DATA_HOME/zelvora when XDG_DATA_HOME is an absolute path, else ~/.local/share/zelvora.
  static DataFolder UserDefault();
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
  std::string path_;
  bool temporary_;
};

}  // namespace zv
