// A disk: every write is flushed before it counts, so there is nothing to journal or copy
// out, and the kernel refuses existing names itself.
#include "platform/services/PlatformFiles.h"

#include <fcntl.h>  // AT_FDCWD
#include <stdio.h>  // renameat2, RENAME_NOREPLACE
#include <unistd.h>

namespace zv {

bool PlatformFiles::Record(const std::string&, std::string_view, std::string&) { return true; }
bool PlatformFiles::RecordAsIs(const std::string&, std::string&) { return true; }
void PlatformFiles::Persist() {}
std::optional<bool> PlatformFiles::StoragePersisted() { return std::nullopt; }

// link() refuses an existing target, which rename() would replace.
int PlatformFiles::PlaceNew(const std::string& temp, const std::string& path) {
  return ::link(temp.c_str(), path.c_str());
}

int PlatformFiles::RenameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

}  // namespace zv
