// Whole-file reads and crash-safe writes for the stores and their key. A write goes to
// a temporary file in the same folder, is flushed to disk, renamed over the target and
// the folder flushed, so that after a crash the target holds either the old or the new
// bytes, never a mix. POSIX only; called on the main thread. In the browser every change is
// durable once written to the page's localStorage journal, synchronously, and then copied to
// the page's IndexedDB storage, without waiting for it.
#pragma once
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
  static ReadResult Read(const std::string& path);

  // Replaces `path` with `bytes` (file mode `mode`). Returns true once the new bytes are
  // durable; false with the reason in `error`, leaving the old file as it was.
  static bool Write(const std::string& path, std::string_view bytes, std::string& error, unsigned mode = 0600);

  enum class CreateStatus { Created, Existed, Failed };
  // Like Write, but only when `path` does not exist yet: a concurrent creator wins and
  // its file is kept.
  static CreateStatus CreateNew(const std::string& path, std::string_view bytes, std::string& error,
                                unsigned mode = 0600);

  // Renames `path` to "<path>.bad-YYYYMMDD-HHMMSS" (local time, then "-2", "-3" ... if
  // taken; never over an existing file). Returns the new path, or null with `error`.
  static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

  // The folder part of `path` ("." when it has none).
  static std::string FolderOf(const std::string& path);
  // Creates the folder and its parents (mode 0700) when missing.
  static bool EnsureFolder(const std::string& folder, std::string& error);
};

}  // namespace zv
