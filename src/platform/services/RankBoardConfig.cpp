// Reading rank_board.json: every key is checked, so that a typo in a user's override is
// refused with its line rather than silently ignored.
#include "platform/services/RankBoardConfig.h"

#include <limits.h>  // PATH_MAX
#include <stdlib.h>  // realpath

#include <cerrno>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/JsonDocument.h"

namespace zv {
namespace {

using Json = JsonDocument::Json;
using Pointer = JsonDocument::Pointer;

// Builds the settings in layers: Load starts from the built-in values and runs Apply for the
// shipped file, then for the user's. Apply fills a copy key by key through Duration, Position and
// Inside, and a refusal leaves by exception, which Load logs before going on. Name turns a key's
// pointer, such as /playerName, into 'playerName' for those messages.
std::string Name(const Pointer& at) { return "'" + at.to_string().substr(1) + "'"; }

// Seconds: a number from 0 to 60.
void Duration(const JsonDocument& doc, const Pointer& at, float& out) {
  // An absent key keeps the value of the layer below; that is what makes overriding key by key
  // work.
  if (!doc.root().contains(at)) return;
  const double v = doc.RequireNumber(at, 0);
  if (v > 60) doc.Fail(at, Name(at) + " must be a number from 0 to 60, got " + doc.root().at(at).dump());
  out = static_cast<float>(v);
}

// Whether `path`, with its links and ".." resolved, lies inside one of `folders`; sets `resolved`.
bool Inside(const std::string& path, const std::vector<std::string>& folders, std::string& resolved) {
  char buffer[PATH_MAX];
  // On this failure `resolved` stays untouched and errno holds realpath's reason; Apply reads both
  // to choose its message.
  if (!::realpath(path.c_str(), buffer)) return false;
  resolved = buffer;
  for (const std::string& folder : folders) {
    // A folder that is unnamed or does not resolve cannot contain the file, so it is passed over.
    // `buffer` is reused here, which is why the file's path was copied out first.
    if (folder.empty() || !::realpath(folder.c_str(), buffer)) continue;
    std::string root = buffer;
    // The slash makes the prefix test stop at a folder boundary: without it /data/game would also
    // admit /data/game2/names.txt.
    if (root.back() != '/') root += '/';
    if (resolved.starts_with(root)) return true;
  }
  // EACCES together with a filled `resolved` tells Apply that the file exists but lies outside the
  // folders, as opposed to a real permission error, where `resolved` is empty.
  errno = EACCES;
  return false;
}

void Position(const JsonDocument& doc, const Pointer& at, int& out) {
  if (!doc.root().contains(at)) return;
  const Json& v = doc.root().at(at);
  // The range is tested in 64 bits, before the value is narrowed to int below.
  if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > 1000000)
    doc.Fail(at, Name(at) + " must be a whole number from 1 to 1000000, got " + v.dump());
  out = v.get<int>();
}

}  // namespace

void RankBoardConfig::Apply(const JsonDocument& doc, RankBoardConfig& config,
                            const std::vector<std::string>& allowedFolders) {
  // All changes go into this copy, so an exception at a later key leaves `config` as it was. The
  // usernames text is shared by the copy, not duplicated.
  RankBoardConfig next = config;
  const Pointer root;
  doc.RequireObject(root,
                    {"playerName", "usernamesText", "rankCounterAnimationDuration", "popupAppearDuration",
                     "popupDisappearDuration", "minInitialRankPosition", "maxInitialRankPosition"});
  if (const Pointer at = root / "playerName"; doc.root().contains(at))
    next.playerName = doc.RequireString(at).get<std::string>();
  if (const Pointer at = root / "usernamesText"; doc.root().contains(at)) {
    const std::string name = doc.RequireString(at).get<std::string>();
    if (name.empty()) doc.Fail(at, Name(at) + " must name a text file");
    // A relative name is taken from the folder of the JSON file that holds it, not from the
    // working directory.
    const std::string path = name.front() == '/' ? name : AtomicFile::FolderOf(doc.path()) + "/" + name;
    std::string resolved;
    if (!Inside(path, allowedFolders, resolved)) {
      if (errno == ENOENT) doc.Fail(at, Name(at) + " names a missing file: " + path);
      if (errno == EACCES && !resolved.empty())
        doc.Fail(at,
                 Name(at) + " must name a file inside the data folder or the game's own data, not " + path);
      doc.Fail(at, Name(at) + " names a file that cannot be read: " + path + ": " + std::strerror(errno));
    }
    // Reads the resolved path, the one that was checked against the folders; `path` would have its
    // links followed again.
    AtomicFile::ReadResult read = AtomicFile::Read(resolved, JsonDocument::kMaxFileBytes);
    if (read.status == AtomicFile::ReadStatus::Missing)
      doc.Fail(at, Name(at) + " names a missing file: " + path);
    if (read.status == AtomicFile::ReadStatus::Failed)
      doc.Fail(at, Name(at) + " names a file that cannot be read: " + path + ": " + read.error);
    next.usernamesText = std::make_shared<const std::string>(std::move(read.bytes));
    next.usernamesPath = path;
  }
  Duration(doc, root / "rankCounterAnimationDuration", next.rankCounterAnimationDuration);
  Duration(doc, root / "popupAppearDuration", next.popupAppearDuration);
  Duration(doc, root / "popupDisappearDuration", next.popupDisappearDuration);
  Position(doc, root / "minInitialRankPosition", next.minInitialRankPosition);
  Position(doc, root / "maxInitialRankPosition", next.maxInitialRankPosition);
  // Compares the merged values, so a file that sets one bound can clash with the other from a
  // lower layer: a minimum of 35 alone over the built-in maximum of 30 is refused, and reported at
  // the minimum's line.
  if (next.minInitialRankPosition > next.maxInitialRankPosition)
    doc.Fail(root / (doc.root().contains(root / "minInitialRankPosition") ? "minInitialRankPosition"
                                                                          : "maxInitialRankPosition"),
             "'minInitialRankPosition' (" + std::to_string(next.minInitialRankPosition) +
                 ") must not exceed 'maxInitialRankPosition' (" +
                 std::to_string(next.maxInitialRankPosition) + ")");
  config = std::move(next);
}

RankBoardConfig RankBoardConfig::Load(const std::string& configDir, const std::string& dataDir) {
  RankBoardConfig config;
  auto read = [&](const std::string& dir, bool shipped) {
    if (dir.empty()) return;
    const std::string path = dir + "/" + kFileName;
    try {
      JsonDocument doc;
      if (!JsonDocument::Load(path, doc)) {
        if (shipped) Log::Error("Rank board settings missing: " + path + "; the built-in values are used");
        return;
      }
      // Either file may name usernames in either folder. `config` carries over between the two
      // calls, so the second file's keys win.
      Apply(doc, config, {configDir, dataDir});
    } catch (const ConfigError& e) {
      Log::Error(std::string("Rank board settings refused: ") + e.what() +
                 "; the values read before it are kept");
    }
  };
  // The shipped file must be read first, or it would overwrite the user's values.
  read(configDir, true);
  read(dataDir, false);
  return config;
}

}  // namespace zv
