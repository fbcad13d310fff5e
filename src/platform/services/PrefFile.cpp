// Loading a store file and saving it, with the policy for files that cannot be used.
#include "platform/services/PrefFile.h"

#include <cerrno>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"

namespace zv {

// Stands between a preference table and its file on disk. Load runs first and settles whether
// saving is allowed: when the old contents can be neither read nor moved out of the way, it sets
// refusal_, which Accepts checks before a save. Store writes on the calling thread and StoreLater
// hands the bytes to a DiskWriter, yet both go through Accepts and then Write. With an empty path
// nothing touches the disk and saves report success.
PrefFile::PrefFile(std::string label, std::string path) : label_(std::move(label)), path_(std::move(path)) {}

PrefTable PrefFile::Load(const Decoder& decode) {
  if (memoryOnly()) {
    Log::Info(label_ + ": no data folder is set; values are kept in memory only");
    return {};
  }
  AtomicFile::ReadResult read = AtomicFile::Read(path_, kMaxFileBytes);
  // Nothing has been saved yet: refusal_ stays empty, so the first save may create the file.
  if (read.status == AtomicFile::ReadStatus::Missing) return {};
  if (read.status == AtomicFile::ReadStatus::Failed) {
    refusal_ = path_ + " could not be read at start";
    Log::Error(label_ + ": " + read.error + "; every value reads as missing and nothing will be saved");
    return {};
  }
  std::string reason;
  std::optional<PrefTable> table;
  if (read.bytes.empty())
    reason = "the file is empty";
  else
    table = decode(read.bytes, reason);
  if (table) return std::move(*table);

  std::string error;
  // Once the bad file has been moved, refusal_ stays empty, so the next save starts a new file at
  // the same path.
  if (const auto aside = AtomicFile::MoveAside(path_, error)) {
    Log::Error(label_ + ": " + path_ + ": " + reason + "; moved aside to " + *aside +
               "; every value reads as missing");
  } else {
    refusal_ = path_ + " could not be moved aside at start";
    Log::Error(label_ + ": " + path_ + ": " + reason + "; " + error +
               "; every value reads as missing and nothing will be saved");
  }
  return {};
}

void PrefFile::Refuse(const std::string& reason) {
  if (memoryOnly()) return;
  refusal_ = reason;
  Log::Error(label_ + ": " + reason + "; " + path_ +
             " is left as it is, every value reads as missing and nothing " + "will be saved");
}

bool PrefFile::Store(std::string_view bytes) {
  if (memoryOnly()) return true;
  if (writer_) writer_->Cancel();  // these bytes are newer than any still waiting
  if (!Accepts(bytes)) return false;
  return Write(bytes);
}

bool PrefFile::StoreLater(std::string bytes) {
  if (memoryOnly()) return true;
  if (!Accepts(bytes)) return false;
  // The callback holds this object's address, so the PrefFile must not be moved once a writer
  // exists.
  if (!writer_) writer_ = std::make_unique<DiskWriter>([this](std::string_view b) { return Write(b); });
  writer_->Post(std::move(bytes));
  return true;
}

bool PrefFile::Accepts(std::string_view bytes) const {
  if (!refusal_.empty()) return false;  // said once, when the refusal began
  // A body of exactly 16777216 bytes still passes; one byte more is refused.
  if (bytes.size() > kMaxFileBytes) {
    Log::Error(label_ + ": not saved: the values take " + std::to_string(bytes.size()) +
               " bytes, more than the " + std::to_string(kMaxFileBytes) + " a store file may have");
    return false;
  }
  return true;
}

bool PrefFile::Write(std::string_view bytes) const {
  std::string error;
  // The folder has to exist before the file can be written, so a failure here skips the write and
  // leaves its reason in error.
  if (!AtomicFile::EnsureFolder(AtomicFile::FolderOf(path_), error) ||
      !AtomicFile::Write(path_, bytes, error)) {
    // A full storage refuses every save until room is made: one line says so for all of them.
    if (errno == ENOSPC)
      Log::ErrorOnce("storage full", label_ + ": not saved: " + error +
                                         "; progress is not being saved (later refusals are not logged)");
    else
      Log::Error(label_ + ": not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace zv
