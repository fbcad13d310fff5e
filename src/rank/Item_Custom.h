// One row of the rank popup: its visible content, the name label and the rank/score
// counter. Main thread only.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "rank/PlayerInfo.h"

namespace zv {

class Counter_Custom;
class Text;

class Item_Custom : public Component {
 public:
  // ---- scene values, in the order the design lists them ----
  ObjectRef content;  // switched on and off as a whole
  Ref<Text> username;
  Ref<Counter_Custom> placeCounter;  // the row's rank and score labels
  int score = 0;                     // read through Sorce only
  ObjectRef highlight;               // optional mark shown on the player's row only

  // Name from the record, then SetRank(rank).
  void Initialize(const PlayerInfo& playerInfo, int rank);
  // SetRank_Bone(value): the argument is a score.
  void Initialize_Bone(int rank) { SetRank_Bone(rank); }
  // The counter's quiet sets: no counting.
  void SetRank(int rank);
  void SetRank_Bone(int rank);
  void SetPlayerInfo(const PlayerInfo& playerInfo);
  void HideContent();
  void ShowContent();
  int Sorce() const { return score; }
  // Shows or hides the player's mark, when the row has one.
  void SetHighlighted(bool on);
};

}  // namespace zv
