// A small scene around the rank board, set up as the app sets up an engine (data folder,
// shipped configuration, services): a canvas, the game controller, an effect sound pool,
// stand-ins for the lose panel and the next-ball offer, and the rank board built and wired
// exactly as "MainGame" builds and wires it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/GameFixture.h"
#include "platform/engine/Log.h"
#include "support/LogLines.h"
#include "platform/engine/ValueTween.h"
#include "platform/present/AudioSource.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Text.h"
#include "platform/services/PlainPrefs.h"
#include "rank/Counter_Custom.h"
#include "rank/Item_Cus2.h"
#include "rank/Item_Custom.h"
#include "rank/LeaderBoardData_Custom.h"
#include "rank/Leaderboard_Custom.h"
#include "rank/PaneLeaderBoard.h"
#include "rank/Popup_Custom.h"
#include "rank/Popup_cus2.h"
#include "scenes/RankPanels.h"
#include "scenes/SceneKit.h"
#include "storage/AudioManager.h"

namespace zv::testing {

inline constexpr const char* kRankScene = "RankBoard";

inline RankPanels BuildRankScene(Engine& e) {
  SceneObject& audioObject = e.CreateObject("AudioManager");
  auto& audio = audioObject.AddComponent<AudioManager>();
  audio.congra = AudioClip("congra", 0.9f);
  audio.listFxSound.push_back(&e.CreateObject("Fx1", &audioObject).AddComponent<AudioSource>());

  auto& game = e.CreateObject("GameController").AddComponent<GameController>();
  SceneObject& canvas = kit::Canvas(e, "Canvas", 0);
  SceneObject& lose = kit::Fill(e, canvas, "PanelLose");
  lose.SetActive(false);
  kit::Fill(e, canvas, "PanelGemNext");  // left open, to see the list close it
  game.scene.panelLose = lose.ref();
  const RankPanels rank = BuildRankPanels(e, canvas);
  OpenRankListAfterLoss(game.scene, rank, canvas);
  e.CreateObject("EventSystem").AddComponent<EventSystem>();
  return rank;
}

class RankFixture : public GameFixture {
 protected:
  RankFixture() : GameFixture(1, nullptr) {
    engine->RegisterScene(kRankScene, [this](Engine& e) { rank_ = BuildRankScene(e); });
    engine->LoadScene(kRankScene);
    Frames(1);
  }

  Leaderboard_Custom& service() { return *rank_.service; }
  Popup_Custom& popupTemplate() { return *rank_.popupTemplate->GetComponent<Popup_Custom>(); }
  LeaderBoardData_Custom& data() { return *service().data; }
  PaneLeaderBoard& pane() { return *rank_.leaderBoard; }
  Popup_cus2& list() { return *pane().object().GetComponentInChildren<Popup_cus2>(true); }

  // Runs frames until `done` holds, at most `limit` of them; true when it came to hold.
  bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // The live (non-template) popup copies, in hierarchy order.
  std::vector<SceneObject*> PopupCopies() {
    std::vector<SceneObject*> copies;
    engine->ForEachObject([&](SceneObject& o) {
      if (o.name() == "Popup_Custom" && !o.isTemplate() && !o.destroyPending()) copies.push_back(&o);
    });
    return copies;
  }

  // Seeds the game's generator so that its next Range(2, 5) draw is `d`.
  void NextDrawIs(int d) {
    for (std::uint64_t seed = 1;; ++seed) {
      Random probe(seed);
      if (probe.Range(2, 5) == d) {
        engine->random().Seed(seed);
        return;
      }
    }
  }

  RankPanels rank_;

  std::vector<std::string> InfoLinesSince(std::int64_t mark) { return LinesSince(mark, LogLevel::Info); }
};

// The texts a popup row shows: name, rank, score.
struct PopupRow {
  std::string name, rank, score;
  bool operator==(const PopupRow&) const = default;
};
inline PopupRow Read(const Item_Custom& row) {
  return {row.username->text, row.placeCounter->label->text, row.placeCounter->valueBone->text};
}
inline std::ostream& operator<<(std::ostream& os, const PopupRow& r) {
  return os << "{" << r.name << ", " << r.rank << ", " << r.score << "}";
}

}  // namespace zv::testing
