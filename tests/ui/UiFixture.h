// Test stand-ins for the ad managers, and launches set up as the app sets them up: a game
// with RootManager and a spying AdsManager already registered (so the scene's own copies
// remove themselves), and helpers to tap interface buttons as a finger would.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "game/GameFixture.h"
#include "platform/engine/Engine.h"
#include "platform/present/Pointer.h"
#include "platform/present/RectTransform.h"
#include "scenes/MainGameScene.h"
#include "ui/RootManager.h"

namespace zv::testing {

// Records every request the screens make, in order, and keeps the last rewarded completion
// so a test can answer it.
class AdsSpy : public AdsManager {
 public:
  std::vector<std::string> calls;
  std::function<void(bool)> reward;

  void showBanner() override { calls.emplace_back("showBanner"); }
  void HideBanner() override { calls.emplace_back("HideBanner"); }
  void ShowMRec() override { calls.emplace_back("ShowMRec"); }
  void HideMRec() override { calls.emplace_back("HideMRec"); }
  void showIntertital() override { calls.emplace_back("showIntertital"); }
  void LoadInter() override { calls.emplace_back("LoadInter"); }
  void LoadRewardedAd() override { calls.emplace_back("LoadRewardedAd"); }
  void ShowVideoReward(std::function<void(bool)> action) override {
    calls.emplace_back("ShowVideoReward");
    reward = std::move(action);
  }

  int Count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  // The calls since `mark` (an earlier calls.size()).
  std::vector<std::string> Since(std::size_t mark) const {
    return {calls.begin() + static_cast<long>(mark), calls.end()};
  }
};

class AppOpenSpy : public AppOpenAdManager {
 public:
  int requests = 0;
  void ShowAdIfAvailable() override { ++requests; }
};

// Registers the app-wide objects a test controls before any scene is loaded.
inline RootManager& MakeRoot(Engine& e, bool showAds) {
  auto& root = e.CreateObject("RootManager").AddComponent<RootManager>();
  root.isShowAds = showAds;
  return root;
}
inline AdsSpy& MakeAdsSpy(Engine& e) { return e.CreateObject("AdsManager").AddComponent<AdsSpy>(); }

// "MainGame" with a RootManager (ads on unless told otherwise) and an AdsSpy, one frame in.
class PanelTest : public GameFixture {
 protected:
  explicit PanelTest(bool showAds = true, std::uint64_t seed = 1) : GameFixture(seed, nullptr) {
    root = &MakeRoot(*engine, showAds);
    ads = &MakeAdsSpy(*engine);
    engine->LoadScene(kMainGameScene);
    Frames(1);
  }

  bool Shown(std::string_view path) {
    SceneObject* o = engine->Find(path);
    return o && o->activeInHierarchy();
  }
  // Presses and releases at the centre of the element at `path`, across two frames.
  void Tap(std::string_view path) {
    SceneObject* o = engine->Find(path);
    const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
      ADD_FAILURE() << "nothing to tap at " << path;
      return;
    }
    const Vec2 centre = rect->ScreenRect().center();
    Pointer::Current().SetRaw(PointerPhase::Down, centre);
    Frames(1);
    Pointer::Current().SetRaw(PointerPhase::Up, centre);
    Frames(1);
  }
  // Shows the panel object `name` as the game would (activating it).
  void Open(const std::string& name) { engine->Find("Canvas/" + name)->SetActive(true); }

  RootManager* root = nullptr;
  AdsSpy* ads = nullptr;
};

}  // namespace zv::testing
