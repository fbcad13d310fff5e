// The loading screen: title, a few of the game's balls, the bar LoadingMana fills, and the
// app-wide objects (RootManager here, the ad objects from AdsObjects).
#include "scenes/LoadingScene.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/present/Camera.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Image.h"
#include "platform/present/RectTransform.h"
#include "platform/services/PlainPrefs.h"
#include "scenes/AdsObjects.h"
#include "scenes/Palette.h"
#include "scenes/SceneKit.h"
#include "storage/PlayerSettings.h"
#include "services/HandleFireBase.h"
#include "services/NotificationController.h"
#include "ui/LoadingMana.h"
#include "ui/RootManager.h"
#include "ui/SafeArea.h"
#include "ui/SafeAreaPanel.h"
#include "ui/UIMeage.h"

namespace zv {
namespace {

// Assembles the loading scene in code, in a single pass with no per-frame work of its own.
// BuildLoadingScene runs the Make functions in turn; they share only the engine, and each creates
// its objects and sets component fields straight after adding the component. The visible part
// hangs off one canvas, and MakeScreen ends by handing the bar's fill image and the load time to
// LoadingMana.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kInk{0.25f, 0.2f, 0.3f, 1};
constexpr Color kMuted{0.45f, 0.4f, 0.5f, 1};
constexpr float kLoadSeconds = 3;

// The starting flags as the shipped scene sets them, unless a device override says otherwise.
void MakeRoot(Engine& e) {
  auto& root = e.CreateObject("RootManager").AddComponent<RootManager>();
  const PlainPrefs& prefs = PlainPrefs::Of(e);
  struct Flag {
    const char* name;
    bool RootManager::*field;
    bool shipped;
  };
  // Each name is also the tail of the stored preference key, so renaming an entry here makes an
  // override already saved on a device stop matching.
  static constexpr Flag kFlags[] = {{"UnlockLevel", &RootManager::UnlockLevel, false},
                                    {"isShowAds", &RootManager::isShowAds, true},
                                    {"isCapInter", &RootManager::isCapInter, true},
                                    {"isShowAoA", &RootManager::isShowAoA, true},
                                    {"isTestNotifile", &RootManager::isTestNotifile, false}};
  // Each flag is written through its member pointer. For isShowAds the key is
  // "scene.RootManager.isShowAds"; with no such preference the shipped value, true, is used.
  for (const Flag& f : kFlags)
    root.*f.field = prefs.GetBool(std::string(kRootFlagPrefix) + f.name, f.shipped);
}

void MakeScreen(Engine& e) {
  SceneObject& cam = e.CreateObject("Main Camera");
  cam.SetTag(Camera::kMainTag);
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().backgroundColor = palette::kFieldBackground;

  SceneObject& canvas = kit::Canvas(e, "Canvas", 0);
  canvas.AddComponent<SafeArea>();
  auto& scaling = canvas.AddComponent<UIMeage>();
  scaling.can = canvas.GetComponent<CanvasScaler>();
  // The game scene sets only the scaler, since its camera keeps the field's shape whatever the
  // screen; here the camera is given too.
  scaling.mainCamera = cam.GetComponent<Camera>();
  SceneObject& screen = kit::Fill(e, canvas, "Screen");
  screen.AddComponent<SafeAreaPanel>();

  kit::Label(kit::Element(e, screen, "Title", kCentre, {0, 420}, {1000, 200}), "Zelvora", 150, kInk,
             Text::Alignment::MiddleCenter, true);
  kit::Label(kit::Element(e, screen, "Subtitle", kCentre, {0, 280}, {1000, 90}), "Drop, merge, reach 2048!",
             52, kMuted, Text::Alignment::MiddleCenter);
  const int balls[] = {2, 8, 32, 128, 512};
  // Offsets run from -360 to 360 in steps of 180, which centres the row on the third ball. Sizes
  // grow from 120 to 168, below the step, so neighbours do not touch. The bound 5 must match the
  // length of balls.
  for (int i = 0; i < 5; ++i)
    kit::BallPicture(e, screen, "Ball" + std::to_string(balls[i]), balls[i], kCentre,
                     {-360.0f + 180.0f * static_cast<float>(i), 60}, 120.0f + 12.0f * static_cast<float>(i));

  SceneObject& bar = kit::Element(e, screen, "Bar", kCentre, {0, -260}, {760, 56});
  kit::Picture(bar, "bar", {0.85f, 0.8f, 0.74f, 1});
  // The fill spans the whole bar, and progress shows through its fill amount, not its width; it
  // starts at 0 so that the bar opens empty.
  auto& fill = kit::Picture(kit::Fill(e, bar, "Fill"), "bar", {0.36f, 0.62f, 0.95f, 1});
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  fill.SetFillAmount(0);
  kit::Label(kit::Element(e, screen, "Loading", kCentre, {0, -350}, {760, 80}), "Loading…", 44, kMuted,
             Text::Alignment::MiddleCenter);

  auto& loading = e.CreateObject("LoadingMana").AddComponent<LoadingMana>();
  loading.imgFill = &fill;
  loading.timeLoad = kLoadSeconds;
  e.CreateObject("EventSystem").AddComponent<EventSystem>();
}

// The app-wide services starter, and the launch's notification schedule from the shipped days.
void MakeServices(Engine& e) {
  e.CreateObject("HandleFireBase").AddComponent<HandleFireBase>();
  auto& notifications = e.CreateObject("NotificationController").AddComponent<NotificationController>();
  notifications.notificationData =
      NotificationData::Load(e.application().configDir(), e.application().dataDir());
}

}  // namespace

void BuildLoadingScene(Engine& engine) {
  PlayerSettings::ApplyMotion();
  // The root's flags, overrides included, are set before the services and ad objects are built.
  MakeRoot(engine);
  MakeServices(engine);
  BuildAdsObjects(engine);
  MakeScreen(engine);
}

}  // namespace zv
