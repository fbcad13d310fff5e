// The stored popup rank and the show and hide of the popup copies.
#include "rank/Leaderboard_Custom.h"

#include <algorithm>

#include "platform/services/PlainPrefs.h"
#include "rank/LeaderBoardData_Custom.h"
#include "rank/Popup_Custom.h"

namespace zv {

// Moves the stored popup rank and plays each move on a new copy of the template. The short Show
// works out the new rank and hands over to the long one, which stores it and starts ShowRoutine;
// that routine leaves the copy in _popup, where Hide finds it.
PlayerInfo Leaderboard_Custom::CreatePlayerInfo() { return data ? data->CreatePlayerInfo() : PlayerInfo{}; }

int Leaderboard_Custom::GetRank() const {
  return PlainPrefs::Of(engine()).GetInt(PlayerRankKey, kDefaultRank);
}

void Leaderboard_Custom::Reset() {
  PlainPrefs& prefs = PlainPrefs::Of(engine());
  prefs.SetInt(PlayerRankKey, kDefaultRank);
  prefs.Flush();
}

void Leaderboard_Custom::Show(Action onComplete) {
  Popup_Custom* tmpl = leaderBoardPopup.get();
  if (!tmpl) return;
  // Read before the other Show overwrites the stored value. With 25 stored and a step of 4 the
  // move is 25 to 21; with 3 stored it is 3 to 1.
  const int oldRank = GetRank();
  const int step = tmpl->GetRankPlayer(i, Sort, Y);
  Show(oldRank, std::max(1, oldRank - step), std::move(onComplete));
}

void Leaderboard_Custom::Show(int oldRankPosition, int newRankPosition, Action onComplete) {
  PlainPrefs& prefs = PlainPrefs::Of(engine());
  prefs.SetInt(PlayerRankKey, newRankPosition);
  prefs.Flush();
  StartRoutine(ShowRoutine(oldRankPosition, newRankPosition, std::move(onComplete)));
}

Routine Leaderboard_Custom::ShowRoutine(int oldRankPosition, int newRankPosition, Action onComplete) {
  if (const Popup_Custom* tmpl = leaderBoardPopup.get()) {
    SceneObject& copy = engine().Instantiate(tmpl->object());
    // Set before the frame wait, so a Hide called during it reaches this copy and not the previous
    // one.
    _popup = copy.GetComponent<Popup_Custom>();
    if (Popup_Custom* p = _popup.get()) p->Reset();
  }
  co_await NextFrame();
  // A copy hidden during that frame stays hidden.
  if (Popup_Custom* p = _popup.get(); p && p->object().activeInHierarchy())
    p->Show(oldRankPosition, newRankPosition, std::move(onComplete));
}

void Leaderboard_Custom::Hide(Action onComplete) {
  if (Popup_Custom* p = _popup.get()) p->Hide(std::move(onComplete));
}

}  // namespace zv
