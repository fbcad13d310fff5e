// Mirroring the ad stage: objects are switched and texts rewritten only when they change, so
// an idle frame costs a few comparisons.
#include "ads/AdOverlay.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/ads/AdServices.h"
#include "platform/present/RectTransform.h"
#include "platform/present/Screen.h"
#include "platform/present/Text.h"

namespace zv {
namespace {

void Show(const ObjectRef& ref, bool shown) {
  if (SceneObject* o = ref.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void Write(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get(); t && t->text != text) t->text = text;
}

// Whole seconds, rounded up, so the count reaches 0 only when the time is up.
std::string WholeSeconds(double s) {
  return std::to_string(static_cast<long long>(std::ceil(s - 1e-9))) + " s";
}

const char* NetworkName(AdNetwork network) {
  return network == AdNetwork::Mediation ? "Mediation network" : "Second network";
}

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App-open ad";
    case AdFormat::Banner: return "Banner";
    case AdFormat::MRec: return "MRec";
  }
  return "";
}

}  // namespace

void AdOverlay::OnStart() { StartRoutine(Mirror()); }

Routine AdOverlay::Mirror() {
  for (;;) {
    MirrorFullscreen();
    MirrorViews();
    co_await NextFrame();
  }
}

void AdOverlay::MirrorFullscreen() {
  const std::optional<FullscreenAdView> ad = engine().System<AdServices>().fullscreenAd();
  Show(cover, ad.has_value());
  if (!ad) return;
  Write(detail, std::string(NetworkName(ad->network)) + " · " + FormatName(ad->format));
  Write(unit, "Unit " + ad->unitId);
  if (!ad->closeShown()) {
    Write(countdown, "Close in " + WholeSeconds(ad->secondsBeforeClose()));
  } else {
    Write(countdown, ad->secondsLeft() > 0 ? "Ad ends in " + WholeSeconds(ad->secondsLeft()) : "Ad finished");
  }
  Show(closeButton, ad->closeShown());
  Show(rewardRow, ad->rewarded);
  if (ad->rewarded)
    Write(reward,
          ad->rewardEarned ? "Reward earned" : "Reward in " + WholeSeconds(ad->rewardAfter - ad->elapsed));
}

void AdOverlay::MirrorViews() {
  const AdServices& ads = engine().System<AdServices>();
  // A view fits the safe area only while shown; one hidden through a rotation would come
  // back where the old safe area had it.
  const Screen& screen = Screen::Current();
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  for (const ObjectRef& view : {banner, mrec})
    if (SceneObject* o = view.get(); o && !o->activeSelf())
      if (RectTransform* rect = o->GetComponent<RectTransform>())
        rect->AnchorToScreenArea(screen.safeArea(), w, h);
  Show(banner, ads.adView(AdFormat::Banner).visible);
  Show(mrec, ads.adView(AdFormat::MRec).visible);
}

void AdOverlay::BtnCloseAd() {
  AdServices& ads = engine().System<AdServices>();
  const std::optional<FullscreenAdView> ad = ads.fullscreenAd();
  if (ad && ad->closeShown()) ads.CloseAd(ad->network, ad->format);
}

}  // namespace zv
