// A page: the data folder is an IndexedDB mount (IDBFS) held in memory and copied out only on
// FS.syncfs, which finishes after the page may already be gone. So every change is first
// recorded, synchronously, in the page's localStorage journal (kept by app/web/SaveJournal.cpp:
// one entry per file, its newest state), and made only once recorded.
#include "platform/services/PlatformFiles.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>

// clang-format off
// (the page's JavaScript below keeps its own layout)
// The journal answers 0 (recorded, or nothing to record), 1 (refused: the browser's storage is
// full) or 2 (refused: another tab of the game owns the saves).
EM_JS(int, zv_journal_bytes, (const char* file, const char* bytes, int size), {
  var j = Module.zvJournal;
  return j ? j.record(UTF8ToString(file), HEAPU8.slice(bytes, bytes + size)) : 0;
});

// The same for what the file at `file` holds now (or its absence).
EM_JS(int, zv_journal_file, (const char* file), {
  var j = Module.zvJournal;
  if (!j) return 0;
  var path = UTF8ToString(file);
  return j.record(path, FS.analyzePath(path).exists ? FS.readFile(path) : null);
});

// The page's one sync runner (app/web/SaveJournal.cpp); none without the mount.
EM_JS(void, zv_persist_files, (), {
  if (Module.zvPersist) Module.zvPersist.request();
});

// The browser's answer to the request for persistent storage: 1, 0, or -1 while unknown.
EM_JS(int, zv_storage_persisted, (), {
  var j = Module.zvJournal;
  return j && j.persisted !== null ? (j.persisted ? 1 : 0) : -1;
});
// clang-format on

namespace zv {
namespace {

// Why the journal refused a change, as a reason and errno (ENOSPC: no room; EBUSY: not ours).
bool Recorded(int answer, const std::string& path, std::string& error) {
  if (answer == 0) return true;
  errno = answer == 1 ? ENOSPC : EBUSY;
  error = "cannot save " + path +
          (answer == 1 ? ": the browser's storage is full"
                       : ": the game is open in another tab, which keeps the saves");
  return false;
}

}  // namespace

bool PlatformFiles::Record(const std::string& path, std::string_view bytes, std::string& error) {
  return Recorded(zv_journal_bytes(path.c_str(), bytes.data(), static_cast<int>(bytes.size())), path, error);
}

bool PlatformFiles::RecordAsIs(const std::string& path, std::string& error) {
  return Recorded(zv_journal_file(path.c_str()), path, error);
}

void PlatformFiles::Persist() { zv_persist_files(); }

std::optional<bool> PlatformFiles::StoragePersisted() {
  const int answer = zv_storage_persisted();
  if (answer < 0) return std::nullopt;
  return answer == 1;
}

// No hard links in the page's file system; one page, one thread, so nobody can create the
// file between the caller's check and this rename.
int PlatformFiles::PlaceNew(const std::string& temp, const std::string& path) {
  return std::rename(temp.c_str(), path.c_str());
}

int PlatformFiles::RenameNoReplace(const std::string&, const std::string&) {
  errno = ENOSYS;  // no renameat2: the caller checks, then renames
  return -1;
}

}  // namespace zv
