// What every panel over the play field shares: while it is shown the medium rectangle
// takes the banner's place and the dropper stops; when it hides, the banner comes back and
// dropping resumes 0.65 s later. Each panel calls the steps it needs from its shown and
// hidden hooks, in its own order. Main thread only.
#pragma once
#include "platform/engine/Engine.h"
#include "platform/present/AudioClip.h"

namespace zv {

class AudioManager;

class GamePanel : public Component {
 public:
  // Hides the panel; its hidden hook runs at once.
  void Close() { object().SetActive(false); }

 protected:
  using Clip = AudioClip AudioManager::*;

  // Medium rectangle in, banner out (and the reverse).
  static void ShowMRecInsteadOfBanner();
  static void ShowBannerInsteadOfMRec();
  // Stops the dropper taking touches / lets it take them again 0.65 s from now.
  static void BlockDropper();
  static void ResumeDropper();
  // Asks for an interstitial; the pacing decides whether one shows.
  static void AskInterstitial();
  // Plays one of the scene's sound effects (the sound switch decides).
  static void Play(Clip clip);

  // The usual shown steps: banner out, MRec in, `clip` (if any), dropper stopped.
  void Opened(Clip clip = nullptr);
  // The usual hidden steps: banner in, MRec out, dropping resumes.
  void Closed();
  // True while the panel goes away with its scene: hidden hooks then restore nothing,
  // since the controller they would reach may already be gone.
  bool Leaving() const { return object().destroyPending(); }
};

}  // namespace zv
