// The rank service: keeps the player's popup rank in the plain stored preferences under
// "Qor.player.rank" (25 when nothing is stored) and shows the animated rank popup, a fresh
// copy of its template per show. One per scene, registered as Instance when created; a
// second one removes its own object. Main thread only.
#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"
#include "rank/PlayerInfo.h"

namespace zv {

class EventSystem;
class LeaderBoardData_Custom;
class Popup_Custom;

class Leaderboard_Custom : public Singleton<Leaderboard_Custom> {
 public:
  using Action = std::function<void()>;

  static constexpr const char* PlayerRankKey = "Qor.player.rank";
  static constexpr int kDefaultRank = 25;

  // ---- scene values, in the order the design lists them ----
  std::shared_ptr<LeaderBoardData_Custom> data;
  Ref<Popup_Custom> leaderBoardPopup;  // on the popup template; every show copies it
  Ref<Popup_Custom> _popup;            // the copy of the latest show; empty before the first
  Ref<EventSystem> eventSystem;        // kept from the scene; nothing uses it
  int i = 0;                           // first argument of the rank step
  int Y = 0;                           // not used
  int Sort = 0;                        // base value of the rank step

  PlayerInfo CreatePlayerInfo();
  // The stored rank, 25 when nothing is stored.
  int GetRank() const;
  // Stores 25 and writes the preferences to disk.
  void Reset();
  // Lowers the stored rank by the template's rank step (never below 1) and shows the move.
  void Show(Action onComplete);
  // Stores the new rank and writes it to disk at once, then shows a fresh popup copy moving
  // from old to new, starting one frame later. The service must be shown. The previous copy
  // stays in the scene as it is.
  void Show(int oldRankPosition, int newRankPosition, Action onComplete);
  // Hides the latest copy; without one, does nothing and never calls onComplete.
  void Hide(Action onComplete);

 private:
  Routine ShowRoutine(int oldRankPosition, int newRankPosition, Action onComplete);
};

}  // namespace zv
