// A running game for tests: an engine set up as the app sets it up (data folder,
// shipped configuration, services), the scenes registered, "MainGame" loaded, and a
// finger to play with.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/GameController.h"
#include "game/PlayerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Camera.h"
#include "platform/present/Pointer.h"
#include "platform/services/Services.h"
#include "support/ScratchFolder.h"
#include "scenes/MainGameScene.h"
#include "scenes/Scenes.h"

namespace zv::testing {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  explicit GameFixture(std::uint64_t seed = 1, const char* scene = kMainGameScene) {
    Log::SetEcho(false);
    EngineConfig config;
    config.seed = seed;
    config.app.dataDir = folder.path();
    config.app.configDir = ZELVORA_DATA_DIR;
    engine = std::make_unique<Engine>(config);
    engine->System<Services>();
    RegisterScenes(*engine);
    if (scene) engine->LoadScene(scene);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(kFrame);
  }
  void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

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
  PlayerController& player() { return *game().player; }
  // Live balls of the run that are not held.
  int BoardBalls() {
    int n = 0;
    for (const ObjectRef& r : game().listObject)
      if (const SceneObject* o = r.get(); o && !o->destroyPending() && r != player().ballSpawn) ++n;
    return n;
  }

  ScratchFolder folder;
  std::unique_ptr<Engine> engine;
};

}  // namespace zv::testing
