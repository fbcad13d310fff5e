// A running game for tests: the app's engine (AppFixture), the scenes registered,
// "MainGame" loaded, and a finger to play with.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/present/Camera.h"
#include "platform/present/Pointer.h"
#include "scenes/MainGameScene.h"
#include "scenes/Scenes.h"
#include "support/AppFixture.h"

namespace zv::testing {

class GameFixture : public AppFixture {
 protected:
  explicit GameFixture(std::uint64_t seed = 1, const char* scene = kMainGameScene) {
    Launch(seed);
    RegisterScenes(*engine);
    if (scene) engine->LoadScene(scene);
  }

  // The finger, in world coordinates; held until Up.
  void Finger(PointerPhase phase, float worldX, float worldY = 0) {
    const Camera* cam = Camera::Main();
    const Vec3 screen = cam ? cam->WorldToScreenPoint({worldX, worldY, 0}) : Vec3{};
    Pointer::Current().SetRaw(phase, {screen.x, screen.y});
  }
  // Moves the dropper to x (giving it time), then releases.
  void DropAt(float x) {
    Finger(PointerPhase::Down, x, 0);
    Frames(1);
    Finger(PointerPhase::Move, x, 0);
    Frames(120);
    Finger(PointerPhase::Up, x, 0);
    Frames(1);
  }

  GameController& game() { return GameController::Instance(); }
  PlayerController& player() { return *game().scene.player; }
  // Live balls of the run that are not held.
  int BoardBalls() {
    int n = 0;
    for (const ObjectRef& r : game().listObject)
      if (const SceneObject* o = r.get(); o && !o->destroyPending() && r != player().ballSpawn) ++n;
    return n;
  }
};

}  // namespace zv::testing
