// A rank popup row's setters.
#include "rank/Item_Custom.h"

#include "platform/engine/SceneObject.h"
#include "platform/present/Text.h"
#include "rank/Counter_Custom.h"

namespace zv {

// Sets the name and rank; the score label is left alone and needs Initialize_Bone.
void Item_Custom::Initialize(const PlayerInfo& playerInfo, int rank) {
  SetPlayerInfo(playerInfo);
  SetRank(rank);
}

void Item_Custom::SetRank(int rank) {
  if (Counter_Custom* c = placeCounter.get()) c->SetCountQuiet(rank);
}

void Item_Custom::SetRank_Bone(int rank) {
  if (Counter_Custom* c = placeCounter.get()) c->SetCountQuiet_Bone(rank);
}

// Only the name is taken from the record; its valueBone is ignored.
void Item_Custom::SetPlayerInfo(const PlayerInfo& playerInfo) {
  if (Text* t = username.get()) t->text = playerInfo.Username;
}

// Switches the content object alone, not the row's own object, so the row can still be filled in
// while hidden and brought back by ShowContent.
void Item_Custom::HideContent() {
  if (SceneObject* o = content.get()) o->SetActive(false);
}

void Item_Custom::SetHighlighted(bool on) {
  if (SceneObject* o = highlight.get()) o->SetActive(on);
}

void Item_Custom::ShowContent() {
  if (SceneObject* o = content.get()) o->SetActive(true);
}

}  // namespace zv
