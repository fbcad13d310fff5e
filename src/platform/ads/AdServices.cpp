// Routing between the stage, the two local networks and the frame loop.
#include "platform/ads/AdServices.h"

namespace zv {

// Members are built in the order the header declares them, so stage_, though not listed here,
// already exists when the two networks receive it. Moving it below them in the class would break
// that.
AdServices::AdServices(Engine& engine)
    : engine_(engine),
      config_(AdConfig::Load(engine.application().configDir(), engine.application().dataDir())),
      mediation_(engine, stage_, config_),
      second_(engine, stage_, config_) {}

void AdServices::SetFill(AdNetwork network, AdFormat format, FillMode mode) {
  if (network == AdNetwork::Mediation) {
    mediation_.SetFill(format, mode);
  } else {
    second_.SetFill(format, mode);
  }
}

AdServices::UnitStatus AdServices::Status(AdNetwork network, AdFormat format) const {
  if (network == AdNetwork::Mediation) return {mediation_.IsLoaded(format), mediation_.IsShowing(format)};
  return {second_.IsLoaded(format), second_.IsShowing(format)};
}

// Both networks share one stage, so an ad counts only if its network and format both match. The
// result is a copy that callers can still use after removing the ad.
std::optional<FullscreenAdView> AdServices::OnStage(AdNetwork network, AdFormat format) const {
  std::optional<FullscreenAdView> v = fullscreenAd();
  if (v && v->network == network && v->format == format) return v;
  return std::nullopt;
}

bool AdServices::CloseAd(AdNetwork network, AdFormat format) {
  const std::optional<FullscreenAdView> v = OnStage(network, format);
  // The ad leaves the stage before its network is told, so the network's handling of the close no
  // longer finds it there.
  if (!v || !stage_.Remove(v->impression)) return false;
  if (network == AdNetwork::Mediation) {
    mediation_.OnClosed(*v);
  } else {
    second_.OnClosed(*v);
  }
  return true;
}

bool AdServices::EarnReward(AdNetwork network, AdFormat format) {
  const std::optional<FullscreenAdView> v = OnStage(network, format);
  // The mark is tried last, so an ad of the second network is never marked. A refused mark means
  // no notification.
  if (!v || network != AdNetwork::Mediation || !stage_.MarkRewardEarned(v->impression)) return false;
  mediation_.OnRewardEarned(*v);
  return true;
}

bool AdServices::FailDisplay(AdNetwork network, AdFormat format) {
  const std::optional<FullscreenAdView> v = OnStage(network, format);
  if (!v || !stage_.Remove(v->impression)) return false;
  if (network == AdNetwork::Mediation) {
    mediation_.OnDisplayFailed(*v);
  } else {
    second_.OnDisplayFailed(*v);
  }
  return true;
}

bool AdServices::ReportRevenue(AdNetwork network, AdFormat format, double usd) {
  // Asks Status and not OnStage, because a drawn banner or MRec counts as showing too.
  if (!Status(network, format).showing) return false;
  if (network == AdNetwork::Mediation) {
    mediation_.OnRevenue(format, usd);
  } else {
    second_.OnRevenue(format, usd);
  }
  return true;
}

bool AdServices::Click(AdNetwork network, AdFormat format) {
  if (network != AdNetwork::Mediation || !mediation_.IsShowing(format)) return false;
  mediation_.OnClicked(format);
  return true;
}

void AdServices::BeginFrame() {
  second_.RunMainThreadWork();
  mediation_.Update();
}

void AdServices::EndFrame() { second_.Update(); }

void AdServices::OnClear() {
  // The stage is emptied first, so both networks reset with no ad left on it.
  stage_.Clear();
  mediation_.Reset();
  second_.Reset();
}

}  // namespace zv
