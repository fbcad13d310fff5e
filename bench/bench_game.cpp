// A whole game frame (engine, physics, game logic) with balls on the board, and a
// seeded scripted run of ten simulated minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchPile.h"
#include "game/FirstDropHint.h"
#include "game/GameController.h"
#include "game/PlayerController.h"
#include "game/RunSaver.h"
#include "game/Tier.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Camera.h"
#include "platform/present/Pointer.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/Services.h"
#include "scenes/MainGameScene.h"
#include "scenes/Scenes.h"

namespace zv {
namespace {

// Times the game by stepping a real engine by hand, one fixed sixtieth of a second per call. Each
// benchmark builds a fixture that launches an engine over its own scratch folder and loads the
// main scene, then reaches the game through process-wide accessors for controller, camera and
// pointer. One benchmark times single frames over a settled pile, the other a whole scripted
// session including its setup and teardown.
constexpr double kFrame = 1.0 / 60;

struct Game {
  std::string dir;
  std::unique_ptr<Engine> engine;
  explicit Game(std::uint64_t seed) {
    Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    EngineConfig config;
    config.seed = seed;
    config.app.dataDir = dir;
    config.app.configDir = ZELVORA_DATA_DIR;
    engine = std::make_unique<Engine>(config);
    engine->System<Services>();
    RegisterScenes(*engine);
    // A device that has played: no first launch's how-to-play hint over the field.
    PlainPrefs::Of(*engine).SetInt(FirstDropHint::kSeenKey, 1);
    engine->LoadScene(kMainGameScene);
    engine->Step(kFrame);
  }
  ~Game() {
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  void Finger(PointerPhase phase, float x) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint({x, 0, 0});
    Pointer::Current().SetRaw(phase, {s.x, s.y});
  }
  // A finger that drops every 40 frames across the field and replays after a loss.
  int replays = 0;
  void ScriptedFrame(int f) {
    const float x = -4.5f + static_cast<float>((f / 40) * 37 % 90) / 10.0f;
    if (f % 40 == 0) Finger(PointerPhase::Down, x);
    if (f % 40 == 20) Finger(PointerPhase::Up, x);
    GameController& game = GameController::Instance();
    if (SceneObject* lose = game.scene.panelLose.get(); lose && lose->activeInHierarchy()) {
      lose->SetActive(false);
      ++replays;
      game.Lose_Replay();
      game.isPlay = false;
    }
    engine->Step(kFrame);
  }
};

// The shared board (BenchPile.h), at rest.
void Pile(Game& g, int count) {
  GameController& game = GameController::Instance();
  for (int i = 0; i < count; ++i) {
    const Tier* tier = FindTier(bench::PileTier(i));
    game.SpawnProduct(g.engine->Find(tier->tag)->ref(), {bench::PileX(i), bench::kPileDropY, 0});
    if (i % bench::kPileRow == bench::kPileRow - 1)
      for (int f = 0; f < bench::kPileRowFrames; ++f) g.engine->Step(kFrame);
  }
  for (int i = 0; i < bench::kPileSettleFrames; ++i) g.engine->Step(kFrame);
}

void BM_GameFrame(benchmark::State& state) {
  Game g(1);
  Pile(g, static_cast<int>(state.range(0)));
  for (auto _ : state) g.engine->Step(kFrame);
  state.counters["objects"] = static_cast<double>(g.engine->liveObjectCount());
}
BENCHMARK(BM_GameFrame)->Arg(bench::kPileBalls)->Unit(benchmark::kMicrosecond);

// The saved run with 60 balls on the board: taking it from the scene and writing its text
// (main thread, every save), then the whole save with the store's atomic write.
void BM_CaptureRun(benchmark::State& state) {
  Game g(1);
  Pile(g, static_cast<int>(state.range(0)));
  const RunSaver& saver = *GameController::Instance().scene.saver.get();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = saver.Capture().ToText().size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureRun)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_SaveRun(benchmark::State& state) {
  Game g(1);
  Pile(g, static_cast<int>(state.range(0)));
  GameController& game = GameController::Instance();
  RunSaver& saver = *game.scene.saver.get();
  for (auto _ : state) {
    ++game.run.scorce;  // a new text each time: an unchanged one is not written
    saver.SaveNow();
  }
}
BENCHMARK(BM_SaveRun)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TenMinuteScriptedRun(benchmark::State& state) {
  for (auto _ : state) {
    Game g(3);
    // 36,000 frames, or 900 drops. The replay and object counts must be read before g is destroyed
    // at the end of the iteration.
    for (int f = 0; f < 60 * 600; ++f) g.ScriptedFrame(f);
    state.counters["replays"] = g.replays;
    state.counters["objects"] = static_cast<double>(g.engine->liveObjectCount());
  }
}
BENCHMARK(BM_TenMinuteScriptedRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
