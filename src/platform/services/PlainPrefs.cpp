// Opening the plain preferences file of the engine's data folder.
#include "platform/services/PlainPrefs.h"

namespace zv {
namespace {
std::string FileIn(const std::string& dir) {
  return dir.empty() ? std::string() : dir + "/" + PlainPrefs::kFileName;
}
}  // namespace

PlainPrefs::PlainPrefs(Engine& engine) : PlainPrefs(FileIn(engine.application().dataDir())) {}

PlainPrefs::PlainPrefs(std::string path) : KeyedPrefs("PlainPrefs"), file_("PlainPrefs", std::move(path)) {
  table_ = file_.Load(
      [](std::string_view bytes, std::string& reason) { return PrefTable::Decode(bytes, reason); });
}

}  // namespace zv
