// The pacing of interstitials: the delay between them, which the remote value "DelayInter" sets
// (kept as the stored TimeInterAds), and the timers that keep the interstitial cap shut for it.
// Static; a timer is a routine that its caller starts and owns. Main thread only.
#pragma once
#include <string>

#include "platform/engine/Routine.h"
#include "storage/AppFlags.h"

namespace zv {

class Engine;

class InterstitialPacer {
 public:
  // Stores the remote configuration of `engine`'s services' active "DelayInter" as TimeInterAds
  // (seconds) when it reads as a decimal integer; otherwise the stored delay stays as earlier
  // launches left it. Called when the play scene's controller starts.
  static void ReadDelay(Engine& engine);
  // Parses a remote "DelayInter" text as a decimal integer (one optional sign, and surrounding
  // blanks, allowed).
  static bool ParseDelay(const std::string& text, int& out);

  // The capping routine: shuts the cap of `holder`, then counts whole seconds of scaled time
  // from `vaTimer` up to TimeInterAds (read afresh on every pass) and opens the cap when the
  // count reaches it, asking AdsManager for the next interstitial then when `loadWhenOpen`.
  // From 1 with the load (an interstitial has closed): the cap reopens TimeInterAds − 2 s later,
  // at once for 2, never for 0 or 1. An empty `holder` is the registered one, looked up on
  // every pass.
  static Routine TimerCapInter(Ref<AppFlags> holder, float vaTimer, bool loadWhenOpen);
  // The scene controls' cap timer (GameController::CapInter): from 0, on the registered holder,
  // with no load, so the cap reopens TimeInterAds − 1 s later (at once for 1, never for 0).
  static Routine ForControls() { return TimerCapInter({}, 0, false); }
};

}  // namespace zv
