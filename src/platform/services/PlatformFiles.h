// What AtomicFile does differently on each platform's file system: the browser keeps files in
// memory, records every change in the page's journal before making it, and copies it out to
// its storage afterwards; it also has no hard links and no rename that refuses to replace.
// One source per port: PlatformFiles.posix.cpp (a disk), PlatformFiles.web.cpp (a page).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zv {

class PlatformFiles {
 public:
  // Records that `path` is about to hold `bytes`, durably, before the change is made. False,
  // with the reason in `error` and errno ENOSPC (no room) or EBUSY (another tab of the game
  // owns the saves), when the change must not be made. Always true on a disk.
  static bool Record(const std::string& path, std::string_view bytes, std::string& error);
  // Records what `path` holds now (or that it is absent), after a change that was recorded
  // but did not happen, or one made by a rename. As Record.
  static bool RecordAsIs(const std::string& path, std::string& error);
  // Asks for the changes made so far to be copied to lasting storage; returns at once.
  // Nothing to do on a disk, where the writes were flushed already.
  static void Persist();
  // The browser's answer to the request to keep the saves through storage pressure; null
  // before it has answered, and on a disk.
  static std::optional<bool> StoragePersisted();

  // Gives the file `temp` the name `path` as well, refusing (EEXIST) when `path` exists.
  // The caller has checked that it does not and removes `temp` afterwards. 0, or -1 with errno.
  static int PlaceNew(const std::string& temp, const std::string& path);
  // Renames `from` to `to` unless `to` exists (EEXIST). -1 with errno EINVAL or ENOSYS when
  // the file system cannot refuse to replace: the caller then checks first. 0 when renamed.
  static int RenameNoReplace(const std::string& from, const std::string& to);
};

}  // namespace zv
