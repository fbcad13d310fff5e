// Layout of the ad overlays, in canvas units of the 1080 × 1920 reference. Everything hangs
// under the AdsManager object, so it survives with it, and a duplicate AdsManager met in a
// later scene takes its overlays away with it.
#include "scenes/AdsObjects.h"

#include <string>

#include "ads/AdOverlay.h"
#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/AppsFlyerObjectScript.h"
#include "ads/GoogleAdMobController.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/present/Button.h"
#include "platform/present/CanvasScaler.h"
#include "platform/present/Image.h"
#include "platform/services/Services.h"
#include "scenes/FieldLayout.h"
#include "scenes/SceneKit.h"
#include "ui/SafeAreaPanel.h"
#include "ui/UIMeage.h"

namespace zv {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Color kInk{0.25f, 0.2f, 0.3f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTestAd{0.96f, 0.77f, 0.18f, 1};
// Above every scene's own interface: the ads are native views over the game.
constexpr int kAdsSortingOrder = 100;

// A full-screen dimmed overlay with a message, hidden until the ad code shows it. It takes
// the touches meant for the game behind it.
SceneObject& Overlay(Engine& e, SceneObject& canvas, std::string name, std::string message) {
  SceneObject& overlay = kit::Fill(e, canvas, std::move(name));
  kit::Picture(overlay, "dim", {0, 0, 0, 0.7f}, true);
  SceneObject& box = kit::Fill(e, overlay, "SafeArea");
  box.AddComponent<SafeAreaPanel>();
  kit::Label(kit::Element(e, box, "Text", kCentre, {0, 0}, {900, 160}), std::move(message), 56, kWhite,
             Text::Alignment::MiddleCenter, true);
  overlay.SetActive(false);
  return overlay;
}

// A banner or MRec as the SDK would draw it: a framed test creative at the bottom centre of
// the safe area, in the middle of its band (see FieldLayout.h), which the field and the
// panels' buttons keep clear of. The view's object spans the safe area; its frame is the ad.
// It does not take touches.
SceneObject& AdView(Engine& e, SceneObject& canvas, std::string name, Vec2 size, float band,
                    std::string caption) {
  SceneObject& view = kit::Fill(e, canvas, std::move(name));
  view.AddComponent<SafeAreaPanel>();
  SceneObject& frame = kit::Element(e, view, "Frame", kBottom, {0, (band - size.y) / 2}, size);
  kit::Picture(frame, "ad", Color::Black());
  SceneObject& face = kit::Element(e, frame, "Creative", kCentre, {0, 0}, {size.x - 12, size.y - 12});
  kit::Picture(face, "ad", kTestAd);
  kit::Label(kit::Fill(e, face, "Text"), std::move(caption), size.y > 200 ? 52 : kit::kSmallestFont, kInk,
             Text::Alignment::MiddleCenter, true);
  view.SetActive(false);
  return view;
}

Text& Line(Engine& e, SceneObject& parent, std::string name, float y, float height, int size,
           std::string text, bool bold = false) {
  return kit::Label(kit::Element(e, parent, std::move(name), kCentre, {0, y}, {820, height}), std::move(text),
                    size, kInk, Text::Alignment::MiddleCenter, bold);
}

// The full-screen test ad, in front of everything else the ads draw.
void FullscreenAd(Engine& e, SceneObject& canvas, AdOverlay& overlay) {
  SceneObject& cover = kit::Fill(e, canvas, "FullscreenAd");
  kit::Picture(cover, "dim", {0.06f, 0.05f, 0.09f, 0.96f}, true);
  SceneObject& box = kit::Fill(e, cover, "SafeArea");
  box.AddComponent<SafeAreaPanel>();
  SceneObject& card = kit::Element(e, box, "Card", kCentre, {0, 0}, {900, 1100});
  kit::Picture(card, "card", kTestAd);
  Line(e, card, "Title", 380, 180, 120, "Test ad", true);
  overlay.detail = &Line(e, card, "Detail", 220, 90, 52, "");
  overlay.unit = &Line(e, card, "Unit", 130, 70, kit::kSmallestFont, "");
  overlay.countdown = &Line(e, card, "Countdown", -60, 110, 64, "", true);
  SceneObject& reward = kit::Element(e, card, "Reward", kCentre, {0, -240}, {820, 110});
  overlay.reward = &kit::Label(reward, "", 56, kInk, Text::Alignment::MiddleCenter, true);
  overlay.rewardRow = reward.ref();
  SceneObject& close = kit::Element(e, box, "BtnCloseAd", {1, 1}, {-40, -40}, {140, 140});
  kit::ButtonWith(close, "X", {0.9f, 0.9f, 0.9f, 1}, kInk, 64)
      .Wire(Ref<AdOverlay>(&overlay), &AdOverlay::BtnCloseAd);
  overlay.closeButton = close.ref();
  close.SetActive(false);
  overlay.cover = cover.ref();
  cover.SetActive(false);
}

void MakeAdsManager(Engine& e, const AdConfig& config) {
  SceneObject& holder = e.CreateObject("AdsManager");
  auto& ads = holder.AddComponent<AdsManager>();
  ads.MaxSdkKey = config.mediation.sdkKey;
  // The developer key has no setting yet; the local attribution SDK needs none.
  e.CreateObject("AppsFlyerObject", &holder).AddComponent<AppsFlyerObjectScript>();

  SceneObject& canvas = kit::Canvas(e, "AdsCanvas", kAdsSortingOrder, 0, &holder);
  // Scaled as the game's canvas is, so the bands the game keeps free fit the views.
  canvas.AddComponent<UIMeage>().can = canvas.GetComponent<CanvasScaler>();
  auto& overlay = canvas.AddComponent<AdOverlay>();
  overlay.banner = AdView(e, canvas, "Banner", {field::kBannerWidth, field::kBannerHeight},
                          field::kBannerBand, "Test ad · Banner")
                       .ref();
  overlay.mrec =
      AdView(e, canvas, "MRec", {field::kMRecWidth, field::kMRecHeight}, field::kMRecBand, "Test ad · MRec")
          .ref();

  SceneObject& waiting = Overlay(e, canvas, "LoadingAds", "Loading video…");
  SceneObject& close =
      kit::Element(e, *waiting.FindChild("SafeArea"), "btn_X_ads", {1, 1}, {-40, -40}, {120, 120});
  ads.btn_X_ads = &kit::ButtonWith(close, "X", {0.9f, 0.9f, 0.9f, 1}, kInk, 60);
  ads._loadingAds = waiting.ref();
  ads.loadAd_ResumeApp = Overlay(e, canvas, "LoadingResume", "Loading…").ref();
  FullscreenAd(e, canvas, overlay);
}

}  // namespace

void BuildAdsObjects(Engine& engine) {
  // Created here, outside any frame hook, so that no system first appears mid-frame.
  engine.System<Services>();
  engine.System<AppLifecycle>();
  const AdConfig& config = engine.System<AdServices>().config();

  MakeAdsManager(engine, config);
  engine.CreateObject("GoogleAdMobController").AddComponent<GoogleAdMobController>();
  auto& appOpen = engine.CreateObject("AppOpenAdManager").AddComponent<AppOpenAdManager>();
  appOpen.AD_UNIT_ID_ANDROID = config.second.appOpen.id;
  appOpen.AD_UNIT_ID_IOS = config.second.appOpenIosId;
}

}  // namespace zv
