// The rank board of "MainGame": the result rank list panel shown after a loss, the rank
// service with its popup template (a screen overlay of its own, copied at each show), and
// the rank button that shows the popup. Tuning values of the board live here; names and
// durations come from the shipped rank_board.json.
#pragma once
#include "platform/engine/Handle.h"

namespace zv {

class Engine;
struct GameControllerScene;
class Leaderboard_Custom;
class PaneLeaderBoard;
class SceneObject;

// What the rest of the scene wires to.
struct RankPanels {
  Ref<PaneLeaderBoard> leaderBoard;  // on the hidden "PaneLeaderBoard" panel under the canvas
  Ref<Leaderboard_Custom> service;   // the rank service's object (a root of the scene)
  ObjectRef popupTemplate;           // "Popup_Custom", the template every show copies
  ObjectRef rankButton;              // "BtnRank", under the canvas
};

// Layout of the two lists.
inline constexpr int kResultRows = 10;  // rows of the result rank list (at least 5)
inline constexpr int kPopupRows = 8;    // rows of the rank popup (at least 3)

// Builds the rank board under `canvas` (the scene's full-screen canvas) and beside it, reading
// the configuration from the engine's configuration and data folders. Call while the scene is
// built, after the other controls, so that the result list is drawn over them (the rank
// button, made first, included).
RankPanels BuildRankPanels(Engine& e, SceneObject& canvas);

// After a loss the result rank list opens first and its Next leads on to the lose panel:
// takes the lose panel the controller opens now (`scene.panelLose`) as the list's next step,
// then makes the controller open the list instead. The reward panel kept hidden meanwhile is
// the canvas's "PanelGemNext", when there is one. Call once, after the lose panel is set.
void OpenRankListAfterLoss(GameControllerScene& scene, const RankPanels& rank, SceneObject& canvas);

}  // namespace zv
