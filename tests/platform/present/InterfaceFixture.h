// A canvas on the default 1080 × 1920 screen, and a helper to hang elements under it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Canvas.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"

namespace zv {

class InterfaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    CanvasScaler& scaler = canvas->AddComponent<CanvasScaler>();
    scaler.referenceResolution = {720, 1280};  // 1.5 screen pixels per canvas unit
  }

  // An element of `size` canvas units centred at `at` (units from the parent's centre).
  RectTransform& Element(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size,
                         bool image = true) {
    SceneObject& o = engine.CreateObject(name, parent ? parent : canvas);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    if (image) o.AddComponent<Image>();
    return rt;
  }

  EventSystem& AddEventSystem() { return engine.CreateObject("EventSystem").AddComponent<EventSystem>(); }

  // Names of the hit objects at a screen point, front-most first.
  std::vector<std::string> HitsAt(Vec2 point) {
    std::vector<RaycastResult> hits;
    EventSystem* es = EventSystem::Current();
    if (!es) return {};
    es->RaycastAll(point, hits);
    std::vector<std::string> names;
    for (const RaycastResult& r : hits) names.push_back(r.object->name());
    return names;
  }

  Engine engine;
  SceneObject* canvas = nullptr;
};

inline void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

}  // namespace zv
