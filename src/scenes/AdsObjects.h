// The app-wide ad objects the loading scene carries: AdsManager (with the attribution script
// and the ad overlays under it), GoogleAdMobController and AppOpenAdManager, configured
// from the ads settings (unit ids, SDK key). They survive every later scene load.
#pragma once

namespace zv {

class Engine;

// Builds the ad objects into the scene being built (call from a scene builder), and makes
// sure the engine has its ad services, app lifecycle and outside services.
void BuildAdsObjects(Engine& engine);

}  // namespace zv
