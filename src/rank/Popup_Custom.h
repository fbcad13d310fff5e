// The animated rank popup. The rank service copies it from its template and shows the copy:
// it grows in, fills the list with made-up rivals around the new rank, counts the floating
// player row from the old rank to the new one while the list scrolls, and lands the player
// in the list. It also computes the rank step, on the template. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace zv {

class Counter_Custom;
class Item_Custom;
class LeaderBoardData_Custom;
class RectTransform;
class ScrollRect;

class Popup_Custom : public Component {
 public:
  using Action = std::function<void()>;

  // ---- scene values, in the order the design lists them ----
  std::shared_ptr<LeaderBoardData_Custom> data;
  Ref<Counter_Custom> playerRankCounter;     // the floating row's counter
  Ref<Item_Custom> playerItem;               // the floating player row
  ObjectRef playerItemContainer;             // holder of the floating row
  std::vector<Ref<Item_Custom>> allLeaders;  // the list's rows, top to bottom (n of them)
  ObjectRef popup;                           // the panel scaled for the grow-in and shrink-out
  Ref<ScrollRect> scrollView;
  Ref<RectTransform> contentRect;
  int valuePlayer = 0;  // the player's score on the player's rows
  int X = 400;          // score base of the rivals; only the template's is used
  bool isStop = false;  // not used

  void OnCreate() override { X = 400; }

  // Prepares a fresh copy: active, panel at scale 0, list at its horizontal middle and not
  // draggable, content back at (0, 0).
  void Reset();
  // The rank step: Sort plus the number of rows whose rival score (X + 10 − i − j, written
  // into row j's score label) is at least valuePlayer. Logs X, then "A" per counted row, and
  // leaves X 10 higher. `Y` is not used.
  int GetRankPlayer(int i, int Sort, int Y);
  // Grows in, then counts and scrolls from the old rank to the new one and calls onComplete
  // (may be empty). With new = old the player lands in the list at once when the grow-in
  // ends, and onComplete is never called. Needs the popup shown.
  void Show(int oldRankPosition, int newRankPosition, Action onComplete);
  // Shrinks out over the hide duration (at once when it is 0 or less), deactivates the
  // popup, then calls onComplete. On an inactive popup it does nothing, not even onComplete.
  void Hide(Action onComplete);

  int rowCount() const { return static_cast<int>(allLeaders.size()); }

 private:
  void Resize(Vec3 start, Vec3 end, float duration, Action onComplete);
  void Scroll(bool isUp, Action onComplete);
  void AfterGrowIn(int oldRank, int newRank, int target, Action onComplete);
  void LandPlayer(int newRank, int target);
  LeaderBoardData_Custom* Data() const;
};

}  // namespace zv
