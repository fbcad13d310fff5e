// Bounded whole-file reads and crash-safe writes for every file the game keeps or reads. A
// read opens only a regular file and checks its size before reading it. A write goes to a
// temporary file of its own ("<target>.tmp-XXXXXX", created exclusively, so a planted link
// is never followed) in the same folder, is flushed to disk, renamed over the target and
// the folder flushed, so that after a crash the target holds either the old or the new
// bytes, never a mix. POSIX only; called on the main thread. In the browser every change is
// durable once written to the page's localStorage journal, synchronously, and then copied to
// the page's IndexedDB storage, without waiting for it; a change the journal refuses (the
// browser's storage is full, or another tab of the game owns the saves) is not made at all.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

class AtomicFile {
 public:
  enum class ReadStatus { Ok, Missing, Failed };
  struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;  // the reason, when Failed
  };
  // The bytes of the regular file `path`, when it has at most `maxBytes`. Failed, with one
  // line naming the file, when it cannot be opened, is not a regular file (a folder, a FIFO,
  // a device; never waited on) or is larger.
  static ReadResult Read(const std::string& path, std::size_t maxBytes);

  // Opens `path` with `flags` (O_NONBLOCK and O_CLOEXEC added; `mode` when created) and keeps
  // the descriptor only when it names a regular file, in blocking mode, and, when opened for
  // writing, one without other hard links (a log or lock written in place would change
  // the other file too). -1 with one line naming the file in `error` otherwise; a missing
  // file leaves errno at ENOENT. Give O_NOFOLLOW for a file in the data folder.
  static int OpenRegular(const std::string& path, int flags, unsigned mode, std::string& error);

  // Replaces `path` with `bytes` (file mode `mode`). Returns true once the new bytes are
  // durable; false with the reason in `error`, leaving the old file as it was. On false,
  // errno is ENOSPC when there is no room for them (in the browser: its storage is full) and
  // EBUSY when another tab of the game owns the browser's saves.
  static bool Write(const std::string& path, std::string_view bytes, std::string& error,
                    unsigned mode = 0600);

  // Write for a file the user names on the command line: refused when `path` exists and is
  // not a regular file (a folder, a device such as /dev/full, a FIFO; a link is followed to
  // see what it names, and then replaced by the new file).
  static bool WriteOutput(const std::string& path, std::string_view bytes, std::string& error,
                          unsigned mode = 0644);

  // Makes the regular file `path` mode 0600, unless it is a link or has other hard links
  // (whose file would change too); false with the reason in `error`.
  static bool MakePrivate(const std::string& path, std::string& error);

  enum class CreateStatus { Created, Existed, Failed };
  // Writes `bytes` (mode 0600) under the first free name "<prefix>NNN<suffix>" in `folder`
  // (001, 002, ...). A name is taken by creating it with O_CREAT | O_EXCL, so one held by
  // anything, a link to nothing included, is passed over and nothing is written through a
  // planted link; Write then replaces the empty file. The path, or null with `error`.
  static std::optional<std::string> WriteNumbered(const std::string& folder, std::string_view prefix,
                                                  std::string_view suffix, std::string_view bytes,
                                                  std::string& error);
  // Like Write (errno too), but only when `path` does not exist yet: a concurrent creator
  // wins and its file is kept.
  static CreateStatus CreateNew(const std::string& path, std::string_view bytes, std::string& error,
                                unsigned mode = 0600);

  // Renames `path` to "<path>.bad-YYYYMMDD-HHMMSS" (local time, then "-2", "-3" ... if
  // taken; never over an existing file). Returns the new path, or null with `error`.
  static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

  // Whether anything (a file, a folder, a link, even one to nothing) has the name `path`.
  static bool Exists(const std::string& path);

  // The folder part of `path` ("." when it has none).
  static std::string FolderOf(const std::string& path);
  // Creates the folder and its parents (mode 0700) when missing.
  static bool EnsureFolder(const std::string& folder, std::string& error);

  // Whether `name` (no folder) is a temporary file name of Write or CreateNew.
  static bool IsTempName(std::string_view name);
  // In the browser, its answer to the page's request (made at the first save) to keep the
  // saved data through storage pressure; null before it has answered, and on the desktop.
  static std::optional<bool> StoragePersisted();

  // Removes the temporary files a killed writer left in `folder`. Only for the folder's
  // owner (no other process may be writing there); returns how many were removed.
  static int RemoveLeftoverTemps(const std::string& folder);
};

}  // namespace zv
