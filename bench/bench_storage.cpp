// The stores' costs: a get (read on every ball contact) must stay under 200 ns; a set
// with its save, 100 entries in the store, under 5 ms on the machine's disk. Reading the
// event logs back at launch must cost the same whatever their length. A file at its size cap,
// one object of as many keys as fit, must load in well under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/EventLog.h"
#include "platform/services/JsonDocument.h"
#include "platform/services/PlainPrefs.h"
#include "platform/services/SecureStore.h"
#include "platform/services/SignedFileStore.h"
#include "platform/services/StoreKey.h"
#include "storage/GameData.h"
#include "storage/UtilGame.h"

namespace {
using namespace zv;

// A scratch data folder on the machine's disk, removed when the benchmark ends.
struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  std::string path;
};

// The store as a player's would be: the catalogue plus filler, 100 entries in all.
void Fill(KeyedPrefs& store, int entries) {
  for (int i = 0; i < entries; ++i) store.SetInt("Entry" + std::to_string(i) + "_none_com.zelvora.game", i);
}

EngineConfig DataIn(const std::string& dir) {
  EngineConfig config;
  config.app.dataDir = dir;
  return config;
}

// The game's engine on a scratch data folder, its store holding 99 entries besides the one measured.
struct GameStore {
  GameStore() { Fill(SecureStore::Of(engine), 99); }
  Scratch dir;
  Engine engine{DataIn(dir.path)};
};

void BM_StoreGetInt(benchmark::State& state) {
  Log::SetEcho(false);
  Scratch dir;
  SignedFileStore store(dir.path + "/secure.store", StoreKey::Random());
  Fill(store, 100);
  const std::string key = "Entry42_none_com.zelvora.game";
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 0));
}
BENCHMARK(BM_StoreGetInt);

// What a ball contact pays: GameData::Sound composes its key and reads the engine's store.
void BM_GameDataSound(benchmark::State& state) {
  Log::SetEcho(false);
  GameStore game;
  GameData::SetSound(true);
  for (auto _ : state) benchmark::DoNotOptimize(GameData::Sound());
}
BENCHMARK(BM_GameDataSound);

void BM_StoreSetAndSave(benchmark::State& state) {
  Log::SetEcho(false);
  Scratch dir;
  SignedFileStore store(dir.path + "/secure.store", StoreKey::Random());
  Fill(store, 99);
  std::int32_t value = 0;
  for (auto _ : state) {
    store.SetInt("Rank_none_com.zelvora.game", ++value);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_StoreSetAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of a save that is not the disk: encoding and signing 100 entries.
void BM_StoreSeal(benchmark::State& state) {
  PrefTable table;
  for (int i = 0; i < 100; ++i)
    table.Put("Entry" + std::to_string(i) + "_none_com.zelvora.game", PrefValue(i));
  const StoreKey key = StoreKey::Random();
  for (auto _ : state) benchmark::DoNotOptimize(SignedFileStore::Seal(table, key));
}
BENCHMARK(BM_StoreSeal)->Unit(benchmark::kMicrosecond);

// The same through UtilGame, as a settings tap does it.
void BM_UtilGameSetDataInt(benchmark::State& state) {
  Log::SetEcho(false);
  GameStore game;
  std::int32_t value = 0;
  for (auto _ : state) UtilGame::SetDataInt("Rank", ++value, "none");
}
BENCHMARK(BM_UtilGameSetDataInt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFlush(benchmark::State& state) {
  Log::SetEcho(false);
  Scratch dir;
  PlainPrefs prefs(dir.path + "/prefs.json");
  Fill(prefs, 100);
  for (auto _ : state)
    if (!prefs.Flush()) state.SkipWithError("flush failed");
}
BENCHMARK(BM_PlainFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A launch's read-back of an analytics log of state.range(0) entries of about 300 bytes.
void BM_EventLogLaunch(benchmark::State& state) {
  Log::SetEcho(false);
  Scratch dir;
  {
    std::ofstream out(dir.path + "/" + EventLog::kAnalyticsFile);
    const std::string rest = R"(, "name": "ad_impression", "params": [{"name": "value", "value": ")" +
                             std::string(220, 'v') + "\"}]}\n";
    for (std::int64_t n = 0; n < state.range(0); ++n) out << "{\"n\": " << n << rest;
  }
  for (auto _ : state) {
    EventLog log(dir.path);
    benchmark::DoNotOptimize(log.next());
  }
  const auto bytes = std::filesystem::file_size(dir.path + "/" + EventLog::kAnalyticsFile);
  state.counters["log_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EventLogLaunch)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// One object of `keys` keys, each "kNNNNNNN": <value>, as a hostile file would hold them.
std::string WideObject(int keys, const std::string& value) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%07d", i);
    text += (i ? ",\"" : "\"") + std::string(key) + "\":" + value;
  }
  return text + "}";
}

// A configuration file at its 2 MiB cap: 150,000 keys in one object.
void BM_JsonDocumentAtCap(benchmark::State& state) {
  const std::string text = WideObject(150000, "1");
  for (auto _ : state) benchmark::DoNotOptimize(JsonDocument::Parse(text, "wide.json"));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonDocumentAtCap)->Unit(benchmark::kMillisecond);

// A store body near its 16 MiB cap: 640,000 entries, read and written back.
void BM_PrefTableAtCap(benchmark::State& state) {
  const std::string body = WideObject(640000, "[\"int\",1]");
  for (auto _ : state) {
    std::string error;
    const auto table = PrefTable::Decode(body, error);
    benchmark::DoNotOptimize(table->Encode());
  }
  state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_PrefTableAtCap)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
