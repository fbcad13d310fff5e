// The rank popup's show sequence (grow-in → count and scroll → landing), its hide, and the
// rank-step computation. Every callback below runs inside a tween owned by this popup or by
// its counter, and tweens die with their owner, so capturing `this` is safe.
#include "rank/Popup_Custom.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ValueTween.h"
#include "platform/present/RectTransform.h"
#include "platform/present/ScrollRect.h"
#include "rank/Counter_Custom.h"
#include "rank/Item_Custom.h"
#include "rank/LeaderBoardData_Custom.h"
#include "rank/Leaderboard_Custom.h"

namespace zv {

// May be null; callers then fall back to a duration of 0 or an empty name.
LeaderBoardData_Custom* Popup_Custom::Data() const { return data.get(); }

// Leaves the popup active but scaled to zero, with scrolling disabled until Show's grow-in has
// finished.
void Popup_Custom::Reset() {
  object().SetActive(true);
  if (SceneObject* p = popup.get()) p->transform().SetLocalScale({0, 0, 0});
  if (ScrollRect* s = scrollView.get()) {
    s->SetHorizontalNormalizedPosition(0.5f);
    s->SetEnabled(false);
  }
  if (RectTransform* c = contentRect.get()) c->anchoredPosition = {0, 0};
}

// Adds to Sort the number of rows whose score reaches valuePlayer, writing those scores to the
// rows on the way. With X at 0, i at 0, five rows and valuePlayer 8, X becomes 10, the rows get
// 10, 9, 8, 7 and 6, and three are counted. X keeps its new value, so the next call with the same
// arguments starts 10 higher.
int Popup_Custom::GetRankPlayer(int i, int Sort, int /*Y*/) {
  Log::Info(std::to_string(X));
  X += 10;
  for (int j = 0; j < rowCount(); ++j) {
    const int r = X - i - j;
    if (Item_Custom* row = allLeaders[static_cast<std::size_t>(j)].get()) row->SetRank_Bone(r);
    if (r >= valuePlayer) {
      Log::Info("A");
      ++Sort;
    }
  }
  return Sort;
}

// Fills the rows around the new rank, then chains the animation through callbacks: grow-in, then
// count and scroll together, then landing the player in row `target`.
void Popup_Custom::Show(int oldRankPosition, int newRankPosition, Action onComplete) {
  const int n = rowCount();
  const bool isUp = newRankPosition <= oldRankPosition;
  const PlayerInfo player{Data() ? Data()->PlayerName() : std::string(), 0};
  // Picks the row where the player lands. A fall lands third from the end: row 4 of 7. A rise to
  // rank 1 or 2 lands in row 0 or 1, and to rank 3 or beyond in row 2, leaving two better ranks
  // above.
  int target = oldRankPosition < newRankPosition ? n - 3 : (newRankPosition < 3 ? newRankPosition - 1 : 2);
  // A layout of fewer than 3 rows, or a rank below 1 from a caller, must not index outside the list.
  target = std::clamp(target, 0, std::max(0, n - 1));

  Leaderboard_Custom* service = Leaderboard_Custom::Instance.get();
  // The service's configuration is preferred for rival names; the popup's own is the fallback.
  LeaderBoardData_Custom* names = service && service->data ? service->data.get() : Data();
  for (int k = 0; k < n; ++k)
    if (Item_Custom* row = allLeaders[static_cast<std::size_t>(k)].get()) {
      // Numbers the rows so that row `target` carries exactly the new rank: for rank 22 and target
      // 2 the rows read 20, 21, 22, 23 and so on. The player's record replaces the rival there on
      // landing.
      row->Initialize(names ? names->CreatePlayerInfo() : PlayerInfo{}, newRankPosition - target + k);
      row->SetHighlighted(false);
    }

  // The floating player row is needed only when there is a move to show.
  if (SceneObject* holder = playerItemContainer.get()) holder->SetActive(newRankPosition != oldRankPosition);
  if (Item_Custom* floating = playerItem.get()) floating->Initialize(player, oldRankPosition);
  if (Counter_Custom* counter = playerRankCounter.get())
    counter->SetDuration(Data() ? Data()->RankCounterAnimationDuration() : 0);
  if (SceneObject* p = popup.get()) p->transform().SetLocalScale({0, 0, 0});
  if (ScrollRect* s = scrollView.get()) s->SetEnabled(false);

  const float growIn = Data() ? Data()->PopupShowAnimationDuration() : 0;
  // Everything is captured by value because the callback runs after Show has returned.
  Resize({0, 0, 0}, {1, 1, 1}, growIn, [this, oldRankPosition, newRankPosition, target, onComplete, isUp] {
    if (ScrollRect* s = scrollView.get()) s->SetEnabled(true);
    // With no change of rank there is nothing to count or scroll, so the player is placed straight
    // away.
    if (newRankPosition == oldRankPosition) {
      if (SceneObject* holder = playerItemContainer.get()) holder->SetActive(false);
      if (ScrollRect* s = scrollView.get()) s->SetVerticalNormalizedPosition(1);
      LandPlayer(newRankPosition, target);
      return;
    }
    if (Counter_Custom* counter = playerRankCounter.get()) {
      counter->SetCount(newRankPosition);
      // SetPlayer starts no tween, so it does not stop the rank count begun just before.
      counter->SetPlayer(valuePlayer);
    }
    // Scroll and counter use the same duration, so the list arrives as the number does.
    Scroll(isUp, [this, newRankPosition, target, onComplete] {
      if (SceneObject* holder = playerItemContainer.get()) holder->SetActive(false);
      LandPlayer(newRankPosition, target);
      if (onComplete) onComplete();
    });
  });
}

// Overwrites the rival in row `target` with the player's name, rank and score. The bounds check
// matters for an empty list, where the clamped target is still 0.
void Popup_Custom::LandPlayer(int newRank, int target) {
  if (target >= rowCount()) return;
  Item_Custom* row = allLeaders[static_cast<std::size_t>(target)].get();
  if (!row) return;
  row->ShowContent();
  row->Initialize({Data() ? Data()->PlayerName() : std::string(), 0}, newRank);
  row->Initialize_Bone(valuePlayer);
  row->SetHighlighted(true);
}

// Starts from the middle, 0.5, and runs to 1 for a rise or to 0 for a fall, matching the end of
// the list where `target` lies.
void Popup_Custom::Scroll(bool isUp, Action onComplete) {
  const float duration = Data() ? Data()->RankCounterAnimationDuration() : 0;
  Tween(
      *this, 0.5f, isUp ? 1.0f : 0.0f, duration, 0,
      [this](float v) {
        if (ScrollRect* s = scrollView.get()) s->SetVerticalNormalizedPosition(v);
      },
      std::move(onComplete));
}

// Tweens a fraction from 0 to 1 and blends the two scales with it: at 0.5, going from 0 to 1 gives
// a scale of 0.5. Clamping keeps the scale between the two ends.
void Popup_Custom::Resize(Vec3 start, Vec3 end, float duration, Action onComplete) {
  Tween(
      *this, 0, 1, duration, 0,
      [this, start, end](float value) {
        const float v = Clamp01(value);
        if (SceneObject* p = popup.get()) p->transform().SetLocalScale(start + (end - start) * v);
      },
      std::move(onComplete));
}

void Popup_Custom::Hide(Action onComplete) {
  // An already hidden popup returns here without running onComplete.
  if (!object().activeSelf()) return;
  const float duration = Data() ? Data()->PopupHideAnimationDuration() : 0;
  if (duration > 0) {
    const SceneObject* p = popup.get();
    // Shrinking starts from the present scale, so a popup hidden while still growing does not jump
    // to full size first.
    const Vec3 from = p ? p->transform().localScale() : Vec3{1, 1, 1};
    // The object is switched off before onComplete runs, so the callback finds the popup already
    // hidden.
    Resize(from, {0, 0, 0}, duration, [this, onComplete] {
      object().SetActive(false);
      if (onComplete) onComplete();
    });
    return;
  }
  object().SetActive(false);
  if (onComplete) onComplete();
}

}  // namespace zv
