// Drawing the game in the window backend, offscreen with SDL's software renderer: one frame
// of the play scene with 60 balls and its interface, drawn and presented (the target is under
// 4 ms), and a whole window frame (engine step, sound, drawing) on the same board.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/commands/Commands.h"
#include "BenchPile.h"
#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/Driver.h"
#include "platform/sdl/SdlHost.h"
#include "scenes/GameSounds.h"
#include "scenes/Scenes.h"

namespace zv {
namespace {

// The play scene in a hidden window with the shared board (BenchPile.h) at rest.
struct Board {
  std::string dir;
  CommandRegistry registry;
  std::unique_ptr<SdlHost> host;

  explicit Board(bool keepUnchangedFrames = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetEcho(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    RegisterDriverCommands(registry);
    WindowOptions options;
    options.hidden = true;
    options.fixedFrames = true;
    options.keepUnchangedFrames = keepUnchangedFrames;
    options.clips = [](AudioClip& clip, int rate) { GameSounds::Make(clip, rate); };
    AppLauncher launcher{[this] {
                           EngineConfig config;
                           config.app.dataDir = dir;
                           config.app.configDir = ZELVORA_DATA_DIR;
                           return std::make_unique<Engine>(config);
                         },
                         [this](Engine& e) {
                           registry.RunLaunchHooks(e);
                           RegisterScenes(e);
                           e.LoadScene(kStartScene);
                         }};
    host = std::make_unique<SdlHost>(std::move(launcher), options);
    Driver driver(registry, *host);
    // A device that has played: the first launch's how-to-play hint would keep the field moving.
    driver.Answer(
        R"({"cmd": "set_pref", "store": "plain", "key": "HowToPlaySeen", "type": "int", "value": 1})");
    driver.Answer(R"({"cmd": "load_scene", "name": "MainGame"})");
    driver.Answer(R"({"cmd": "frames", "n": 10})");
    for (int i = 0; i < bench::kPileBalls; ++i) {
      driver.Answer(R"({"cmd": "spawn", "tier": )" + std::to_string(bench::PileTier(i)) + R"(, "x": )" +
                    std::to_string(bench::PileX(i)) + R"(, "y": )" + std::to_string(bench::kPileDropY) + "}");
      if (i % bench::kPileRow == bench::kPileRow - 1) host->StepFrames(bench::kPileRowFrames);
    }
    host->StepFrames(bench::kPileSettleFrames);
  }
  ~Board() {
    host.reset();
    std::filesystem::remove_all(dir);
  }
  int balls() {
    GameController* game = host->engine().FindFirst<GameController>();
    return game ? static_cast<int>(game->listObject.size()) : 0;
  }
};

void BM_DrawFrameWithSixtyBallsAndTheInterface(benchmark::State& state) {
  Board board;
  for (auto _ : state) {
    board.host->Draw();
    SDL_RenderPresent(board.host->sdlRenderer());
  }
  state.counters["balls"] = board.balls();
  // The software renderer gets every picture as a call of its own: what a GPU renderer got
  // before the frame was batched.
  state.counters["calls"] = board.host->renderer().batch().lastCalls();
}
BENCHMARK(BM_DrawFrameWithSixtyBallsAndTheInterface)->Unit(benchmark::kMillisecond);

// Every frame drawn and presented, as when something on the field moves.
void BM_WholeWindowFrame(benchmark::State& state) {
  Board board(false);
  for (auto _ : state) board.host->StepFrames(1);
  state.counters["balls"] = board.balls();
}
BENCHMARK(BM_WholeWindowFrame)->Unit(benchmark::kMillisecond);

// The same board at rest as the window runs it: its picture is on screen already, so the
// frame keeps it instead of drawing it again.
void BM_WholeWindowFrameAtRest(benchmark::State& state) {
  Board board(true);
  const std::int64_t drawn = board.host->framesDrawn();
  for (auto _ : state) board.host->StepFrames(1);
  state.counters["balls"] = board.balls();
  state.counters["drawn"] = static_cast<double>(board.host->framesDrawn() - drawn);
}
BENCHMARK(BM_WholeWindowFrameAtRest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
