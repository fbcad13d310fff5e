// The result rank list's showing: the stored rank moves, the rows fill and scroll.
#include "rank/Popup_cus2.h"

#include <string>

#include "game/GameController.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ValueTween.h"
#include "platform/present/RectTransform.h"
#include "platform/present/ScrollRect.h"
#include "platform/present/Text.h"
#include "rank/Item_Cus2.h"
#include "storage/GameData.h"

namespace zv {

// Plays the player's climb in the result list. OnShow stores the new rank and score, Init copies
// them into the shown values and resets the cursors, and show fills, scrolls and ends with
// SetUp_Player. At rank 1 Init lays out the top itself and the scroll is skipped.
Item_Cus2* Popup_cus2::Row(int k) const {
  return k >= 0 && k < rowCount() ? items[static_cast<std::size_t>(k)].get() : nullptr;
}

void Popup_cus2::OnShow() {
  const int d = Random::Game().Range(2, 5);
  // Both values are stored before Init, which reads them back.
  GameData::SetRank(GameData::Rank() - d);
  GameData::SetNumberBone(GameController::Instance().run.scorce);
  Init();
  if (!isTop) show([] {});
}

void Popup_cus2::Init() {
  // A rank at or below 1 would put "-1" on screen: it is the top of the game, like 1 itself.
  valueRank = GameData::Rank() <= 1 ? 1 : GameData::Rank();
  valuePlayer = GameData::NumberBone();
  if (ScrollRect* s = scrollView.get()) s->SetVerticalNormalizedPosition(1);
  if (valueRank == 1) {
    isTop = true;
    SetUp_TopGame();
  }
  y2 = 0;
  x = 4;
  y = 0;
  index = 4;
  // valueRank already holds the shown rank, so only the stored one changes: 23 on screen leaves 20
  // stored, and 3 leaves 1.
  const int lowered = GameData::Rank() - 3;
  GameData::SetRank(lowered <= 0 ? 1 : lowered);
}

void Popup_cus2::ShowFloating(int shownRank, int shownValue) {
  if (Text* t = username.get()) t->text = "YOU";
  if (Text* t = rankname.get()) t->text = std::to_string(shownRank);
  if (Text* t = valuename.get()) t->text = std::to_string(shownValue);
}

void Popup_cus2::InfoPlayer() { ShowFloating(valueRank, valuePlayer); }

void Popup_cus2::show(Action onComplete) {
  const int R = valueRank, V = valuePlayer;
  ShowFloating(R, V);
  for (int k = 0; k < rowCount(); ++k)
    if (Item_Cus2* row = Row(k)) row->SetUp_Enemy(R - 3 + k, V - 3 + k);
  if (SceneObject* floating = playerItemContainer.get()) floating->SetActive(true);
  // The tween is this list's own, and dies with it: capturing `this` is safe.
  Tween(
      *this, 0.5f, 1.0f, kScrollSeconds, 0,
      [this](float v) {
        if (ScrollRect* s = scrollView.get()) s->SetVerticalNormalizedPosition(v);
      },
      [this, onComplete] {
        // Hidden before SetUp_Player puts the player into a row, so the player is not displayed
        // twice.
        if (SceneObject* floating = playerItemContainer.get()) floating->SetActive(false);
        if (ScrollRect* s = scrollView.get()) s->SetEnabled(false);
        SetUp_Player();
        if (onComplete) onComplete();
      });
}

// Runs one step past the last row because the player's step reuses row index - 1. From x = 4,
// index = 4 and R = 20, steps 0 to 3 write ranks 17 to 20 into rows 0 to 3, step 4 replaces row 3
// with the player, and step 5 writes 21 into row 4. The cursors are used up, so Init must reset
// them before another fill.
void Popup_cus2::SetUp_Player() {
  const int R = valueRank, V = valuePlayer;
  for (int i = 0; i <= rowCount(); ++i) {
    if (i < index) {
      --x;
      if (Item_Cus2* row = Row(i)) row->SetUp_Enemy(R - x, V + x);
    } else if (i == index) {
      if (Item_Cus2* row = Row(index - 1)) row->SetUp_Player(R, V);
    } else {
      ++y;
      if (Item_Cus2* row = Row(i - 1)) row->SetUp_Enemy(R + y, V - y);
    }
  }
}

void Popup_cus2::SetUp_TopGame() {
  // The scroll, which hides the floating row when it ends, is skipped on this path.
  if (SceneObject* floating = playerItemContainer.get()) floating->SetActive(false);
  const int V = valuePlayer;
  if (Item_Cus2* row = Row(0)) row->SetUp_Player(1, V);
  for (int k = 1; k < rowCount(); ++k)
    if (Item_Cus2* row = Row(k)) row->SetUp_Enemy(k + 1, V - k);
}

void Popup_cus2::Reset() {
  object().SetActive(true);
  if (ScrollRect* s = scrollView.get()) {
    s->SetHorizontalNormalizedPosition(0);
    s->SetEnabled(false);
  }
  if (RectTransform* c = contentRect.get()) c->anchoredPosition = {0, 0};
}

}  // namespace zv
