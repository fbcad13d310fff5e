// The file behind a preference store, and the policy for a file the store cannot use:
// one error line naming the file and the reason, the file moved aside under a
// timestamped name (never overwritten), every value missing, the game going on.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PrefTable.h"

namespace zv {

class PrefFile {
 public:
  using Decoder = std::function<std::optional<PrefTable>(std::string_view bytes, std::string& reason)>;

  // `label` starts the log lines. An empty `path` keeps the values in memory only.
  PrefFile(std::string label, std::string path);

  // The table in the file: empty when there is none yet. A file that is empty or that
  // `decode` refuses is moved aside; a file that cannot be read is left in place and
  // saves are refused from then on, since a save would replace values never read.
  PrefTable Load(const Decoder& decode);
  // Replaces the file with `bytes` atomically; false with an error line.
  bool Store(std::string_view bytes);

  const std::string& path() const { return path_; }
  bool memoryOnly() const { return path_.empty(); }

 private:
  std::string label_;
  std::string path_;
  bool refuseSaves_ = false;
};

}  // namespace zv
