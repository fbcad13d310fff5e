// Interface ray cast: the pointer test the dropper makes every frame, over a canvas of
// 200 elements (panels of rows of pictures and labels, as the game's menus and lists).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Canvas.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Text.h"

namespace {

using namespace zv;

constexpr int kPanels = 8;
constexpr int kRowsPerPanel = 12;  // each row: a picture and a label under it

// 8 panels + 8 × 12 rows × (picture + label) = 8 + 192 = 200 elements.
SceneObject& BuildInterface(Engine& engine) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>().referenceResolution = {720, 1280};
  engine.CreateObject("EventSystem").AddComponent<EventSystem>();
  for (int p = 0; p < kPanels; ++p) {
    SceneObject& panel = engine.CreateObject("Panel" + std::to_string(p), &canvas);
    RectTransform& prt = panel.AddComponent<RectTransform>();
    prt.Stretch({0.05f, 0.05f + 0.11f * static_cast<float>(p)},
                {0.95f, 0.15f + 0.11f * static_cast<float>(p)});
    panel.AddComponent<Image>();
    for (int r = 0; r < kRowsPerPanel; ++r) {
      SceneObject& row = engine.CreateObject("Row" + std::to_string(r), &panel);
      RectTransform& rrt = row.AddComponent<RectTransform>();
      rrt.anchorMin = {static_cast<float>(r) / kRowsPerPanel, 0};
      rrt.anchorMax = {static_cast<float>(r + 1) / kRowsPerPanel, 1};
      rrt.sizeDelta = {-4, -4};
      row.AddComponent<Image>();
      SceneObject& label = engine.CreateObject("Label", &row);
      label.AddComponent<RectTransform>().Stretch();
      label.AddComponent<Text>().text = "row";
    }
  }
  return canvas;
}

void BM_RaycastAll200(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  BuildInterface(engine);
  EventSystem* es = EventSystem::Current();
  std::vector<RaycastResult> hits;
  es->RaycastAll({560, 1000}, hits);  // first call flattens the tree
  for (auto _ : state) {
    es->RaycastAll({560, 1000}, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());  // a panel, a row and its label
}
BENCHMARK(BM_RaycastAll200);

}  // namespace

BENCHMARK_MAIN();
