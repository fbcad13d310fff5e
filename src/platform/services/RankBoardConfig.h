// The rank board's shipped configuration: the player's display name, the text of made-up
// usernames and the popup's durations. Read from data/rank_board.json, then overridden key by
// key by a user file rank_board.json in the data folder; the usernames come from the text
// file that "usernamesText" names, relative to the JSON file that names it, which must lie
// inside one of the two folders (its lines are shown on screen).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace zv {

class JsonDocument;

struct RankBoardConfig {
  std::string playerName = "Player";
  // The usernames, one per line, exactly as the file holds them (no trimming).
  std::shared_ptr<const std::string> usernamesText = std::make_shared<const std::string>();
  std::string usernamesPath;                  // where the text came from; empty for the built-in
  float rankCounterAnimationDuration = 1.5f;  // seconds
  float popupAppearDuration = 0.35f;          // seconds
  float popupDisappearDuration = 0.25f;       // seconds; 0 hides at once
  int minInitialRankPosition = 20;
  int maxInitialRankPosition = 30;

  // The built-in values, then `configDir`/rank_board.json, then `dataDir`/rank_board.json.
  // A missing file is skipped (the shipped one with an error line); a malformed one, or one
  // whose usernames file cannot be read, is refused with one error line
  // "<path>:<line>: <what is wrong>" and the values read before it are kept. An empty folder
  // name skips that file. Main thread; reads files.
  static RankBoardConfig Load(const std::string& configDir, const std::string& dataDir);
  // Applies the keys present in `doc` over `config` (reading the usernames file it names,
  // which after resolving links must be inside one of `allowedFolders`, and a regular file
  // of at most JsonDocument::kMaxFileBytes). Throws ConfigError, leaving `config` unchanged,
  // at the first key that is unknown, mistyped or out of range.
  static void Apply(const JsonDocument& doc, RankBoardConfig& config,
                    const std::vector<std::string>& allowedFolders);

  static constexpr const char* kFileName = "rank_board.json";
};

}  // namespace zv
