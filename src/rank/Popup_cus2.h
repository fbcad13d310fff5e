// The result rank list shown after a loss. Each time it becomes active it lowers the stored
// rank (GameData Rank), stores the run's score (GameData NumberBone), fills its rows with
// rivals around the player, scrolls for a second with a floating "YOU" row, and ends with
// the player in row 3 among rivals. A shown rank of 1 or less is the top of the game: "YOU"
// first with rank 1 and no scroll. Main thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace zv {

class Item_Cus2;
class RectTransform;
class ScrollRect;
class Text;

class Popup_cus2 : public Component {
 public:
  using Action = std::function<void()>;

  static constexpr float kScrollSeconds = 1.0f;

  // ---- scene values and state, in the order the design lists them ----
  Ref<ScrollRect> scrollView;
  Ref<RectTransform> contentRect;
  std::vector<Ref<Item_Cus2>> items;        // rows, top to bottom (n ≥ 5 places the player)
  int valuePlayer = 0;                      // the run's score as shown
  ObjectRef playerItemContainer;            // the floating "YOU" row
  Ref<Text> username, rankname, valuename;  // the floating row's labels
  ObjectRef obj;                            // not used
  int x = 4, y = 0, index = 4;              // cursors of the final fill
  int valueRank = 0;                        // the player's rank as shown (at least 1)
  int y2 = 0;                               // cursor of the first fill
  int rank = 0, bone = 0;                   // not used
  bool isTop = false;                       // reached rank 1; kept for the life of the component

  // The showing (see the class comment).
  void OnShow() override;

  // Reads the shown rank and score, resets the cursors and lowers the stored rank by 3 more
  // (never below 1). A shown rank of 1 or less lays out the top of the game.
  void Init();
  // The floating row: "YOU", valueRank, valuePlayer.
  void InfoPlayer();
  void OnClickShow() {
    show([] {});
  }
  // First fill, the one-second scroll, then the final fill and onComplete. Needs the list shown.
  void show(Action onComplete);
  // The final fill, walking the cursors Init reset.
  void SetUp_Player();
  void SetUp_TopGame();
  void Reset();

  int rowCount() const { return static_cast<int>(items.size()); }

 private:
  Item_Cus2* Row(int k) const;
  void ShowFloating(int shownRank, int shownValue);
};

}  // namespace zv
