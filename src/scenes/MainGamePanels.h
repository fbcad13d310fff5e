// The screens of "MainGame" over the play field: the menu row, the settings, tutorial,
// lose, milestone and reward panels, each fitted to the safe area, and their wiring to the
// game controller. Called by the scene builder once the controller, dropper and canvas exist.
#pragma once

namespace zv {

class Engine;
class GameController;
class SceneObject;

// Builds every panel under `canvas` (the scene's full-screen canvas) and sets the
// controller's panel and picture references. The panels start hidden.
void BuildMainGamePanels(Engine& e, SceneObject& canvas, GameController& game);

}  // namespace zv
