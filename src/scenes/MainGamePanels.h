// The screens of "MainGame" around the play field: the menu row, the settings, tutorial,
// lose, milestone and reward panels, each fitted to the safe area, and their wiring to the
// game controller. Called by the scene builder once the controller, dropper and canvas exist.
#pragma once

namespace zv {

class Engine;
struct GameControllerScene;
class PanelGameplay;
class SceneObject;

// Builds the controls over the bands under `canvas` (the scene's full-screen canvas): the
// score band's safe-area root and the menu's row of side buttons. Call before the panels
// (and the rank board's result list), which are drawn over every control.
PanelGameplay& BuildGameplayBar(Engine& e, SceneObject& canvas);

// Builds every panel under `canvas` and sets the game controller's (`scene`, whose dropper is
// set) and the menu's panel and picture references. The panels start hidden. Call last among
// the canvas's children.
void BuildMainGamePanels(Engine& e, SceneObject& canvas, GameControllerScene& scene, PanelGameplay& menu);

}  // namespace zv
