// The file behind a preference store, and the policy for a file the store cannot use:
// one error line naming the file and the reason, the file moved aside under a
// timestamped name (never overwritten), every value missing, the game going on.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/DiskWriter.h"
#include "platform/services/PrefTable.h"

namespace zv {

class PrefFile {
 public:
  using Decoder = std::function<std::optional<PrefTable>(std::string_view bytes, std::string& reason)>;

  // Largest store file read or written: the game's own values take a few kilobytes, so this
  // leaves room for any use while a file planted in their place costs a bounded read.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

  // `label` starts the log lines. An empty `path` keeps the values in memory only.
  PrefFile(std::string label, std::string path);

  // The table in the file: empty when there is none yet. A file that is empty or that
  // `decode` refuses is moved aside; a file that cannot be read is left in place and
  // saves are refused from then on, since a save would replace values never read.
  // Only a regular file of at most kMaxFileBytes is read; anything else counts as unreadable.
  PrefTable Load(const Decoder& decode);
  // Instead of Load, when the file must not be opened at all (its key cannot be read):
  // one error line with `reason`, the file left as it is, and every save refused.
  void Refuse(const std::string& reason);
  // Replaces the file with `bytes` atomically; false with an error line (also when `bytes`
  // is larger than kMaxFileBytes, so the store never writes what it would refuse to read).
  // While saves are refused (Load, Refuse): false without a line, the refusal having had its
  // one line at launch.
  bool Store(std::string_view bytes);
  // Like Store, but the write happens on this file's writer thread and the call returns at
  // once: false only when the store refuses the bytes (saves refused, too large); a failure
  // of the write itself is logged. A later Store, or this file's end, completes or supersedes it.
  bool StoreLater(std::string bytes);

  const std::string& path() const { return path_; }
  bool memoryOnly() const { return path_.empty(); }

 private:
  // Whether a save of `bytes` may go ahead (an error line when not).
  bool Accepts(std::string_view bytes) const;
  // The atomic write itself; safe on the writer thread (it reads only the path and label).
  bool Write(std::string_view bytes) const;

  std::string label_;
  std::string path_;
  std::string refusal_;  // why saves are refused; empty while they are not
  // Last member: its thread ends before the members it writes with.
  std::unique_ptr<DiskWriter> writer_;  // made by the first StoreLater
};

}  // namespace zv
