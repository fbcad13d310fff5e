// The rank popup's configuration asset: the player's display name, the made-up usernames
// and the durations of its animations. One instance is shared (std::shared_ptr) by the rank
// service and every popup copy; the scene fills it from the shipped configuration.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rank/PlayerInfo.h"

namespace zv {

class LeaderBoardData_Custom {
 public:
  // ---- scene values, in the order the design lists them ----
  std::string playerName;
  std::shared_ptr<const std::string> usernamesText;  // one name per line; empty or null: no names
  float rankCounterAnimationDuration = 1.0f;         // seconds: the rank count and the list scroll
  float popupAppearDuration = 0.3f;                  // seconds: the grow-in
  float popupDisappearDuration = 0.3f;               // seconds: the shrink-out; ≤ 0 hides at once
  int minInitialRankPosition = 0;                    // exposed only
  int maxInitialRankPosition = 0;                    // exposed only

  const std::string& PlayerName() const { return playerName; }
  int MinInitialRank() const { return minInitialRankPosition; }
  int MaxInitialRank() const { return maxInitialRankPosition; }
  float RankCounterAnimationDuration() const { return rankCounterAnimationDuration; }
  float PopupShowAnimationDuration() const { return popupAppearDuration; }
  float PopupHideAnimationDuration() const { return popupDisappearDuration; }

  // A record with a name drawn uniformly (the game's random generator) from the username
  // lines, and valueBone 0. Names may repeat; an empty text gives the empty name.
  PlayerInfo CreatePlayerInfo();

  // The username lines: the text split at every line feed and nothing else, untrimmed, empty
  // lines kept. Split on first use and cached; split again only while the cache is empty.
  const std::vector<std::string>& Usernames();

  // `text` split at every line feed (code 10): n line feeds give n + 1 entries.
  static std::vector<std::string> SplitLines(const std::string& text);

 private:
  std::vector<std::string> _usernames;
};

}  // namespace zv
