// The second ad network for the whole app: its request configuration and initialisation at
// start, and one interstitial kept loaded as the fallback when the mediation SDK has none.
// Created in the loading scene, it survives scene loads; a later copy removes itself.
//
// The network delivers notifications on a thread of its own. Their handlers only write log
// lines there and post everything else (flags, the cap timer, hooks, the next load) to the
// main thread through the network's dispatcher, where it runs at the start of the next frame.
// All public operations are main-thread only.
#pragma once
#include <memory>
#include <string_view>

#include "ads/NotificationHook.h"
#include "platform/engine/Singleton.h"

namespace zv {

class SecondAdNetwork;
class SecondInterstitialAd;

class GoogleAdMobController : public Singleton<GoogleAdMobController> {
 public:
  // ---- state and scene values, in declaration order ----
  std::shared_ptr<SecondInterstitialAd> interstitialAd;  // replaced on every load request
  float deltaTime = 0;                                   // kept for the scene; nothing uses it
  bool isShowingAppOpenAd = false;                       // kept for the scene; nothing uses it
  NotificationHook OnAdLoadedEvent;                      // an interstitial has loaded
  NotificationHook OnAdFailedToLoadEvent;                // a load has failed
  NotificationHook OnAdOpeningEvent;                     // an interstitial opens
  NotificationHook OnAdFailedToShowEvent;                // never invoked here
  NotificationHook OnUserEarnedRewardEvent;              // never invoked here
  NotificationHook OnAdClosedEvent;                      // an interstitial has closed
  bool showFpsMeter = true;                              // kept for the scene; nothing reads it

  void OnCreate() override { CreateSurviving(); }
  // Registered instance only: configures and initialises the network, then loads at once.
  void OnStart() override;

  // Shows the loaded interstitial when ads are on and the interstitial cap is open.
  void ShowInterstitialAd();
  // Destroys the current interstitial, creates a new one and loads it.
  void RequestAndLoadInterstitialAd();
  // Destroys the current interstitial, if any; the field keeps referring to it.
  void DestroyInterstitialAd();
  // Opens the network's diagnostic screen.
  void OpenAdInspector();

 private:
  SecondAdNetwork& Network() const;
  // Writes `message` to the engine log; safe from any thread.
  static void PrintStatus(std::string_view message);
  // Runs `work` on the controller on the main thread at the next frame, if it still exists.
  // Safe from any thread.
  static void Post(SecondAdNetwork& network, Ref<GoogleAdMobController> self,
                   void (GoogleAdMobController::*work)());
  // The main-thread halves of the interstitial's handlers.
  void AdLoaded();
  void AdFailedToLoad();
  void AdOpening();
  void AdClosed();
};

}  // namespace zv
