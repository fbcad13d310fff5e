// The settings panel: the music and sound switches, each shown as one of two faces (on or
// off), and the switches for the colour-blind-safe palette, reduced motion and haptics,
// each one button whose face and caption say its state; all built from the stored values
// every time the panel opens. While the values kept on the device cannot be opened (their
// key is missing or does not fit), it also shows a notice with a "Start over" button: the
// one failure the game shows, since otherwise progress would be lost without a word.
// Closing it asks for no interstitial.
#pragma once
#include "platform/present/Color.h"
#include "ui/GamePanel.h"

namespace zv {

class PanelSetting : public GamePanel {
 public:
  // ---- scene values: the two faces of each switch; exactly one of a pair is shown ----
  ObjectRef musicOn, musicOff;
  ObjectRef soundOn, soundOff;
  // The single-button switches; each has the children "On" and "Off" (its captions).
  ObjectRef colorBlind, reducedMotion, haptics;
  Color switchOn{0.2f, 0.55f, 0.3f, 1}, switchOff{0.45f, 0.42f, 0.5f, 1};
  // The notice about values that cannot be opened, with its BtnStartOver; hidden otherwise.
  ObjectRef storeNotice;

  void OnShow() override;
  void OnHide() override { Closed(); }

  // Shows the faces that match the stored Music and Sound switches.
  void InitSetting();
  // Each handler plays the tap sound first, so the click follows the old Sound value.
  void BtnMusicOn();   // the switch showed on: music off (the track stops)
  void BtnMusicOff();  // the switch showed off: music on (the track starts from its beginning)
  void BtnSoundOn();
  void BtnSoundOff();
  // Each flips its stored setting, then shows it; the palette applies to every ball at once,
  // and turning haptics on ticks once so the player feels what was chosen.
  void BtnColorBlind();
  void BtnReducedMotion();
  void BtnHaptics();
  // Moves the values that cannot be opened aside and starts saving again; the notice goes.
  void BtnStartOver();
  void BtnExit();

 private:
  static void ShowFace(const ObjectRef& on, const ObjectRef& off, bool isOn);
  void ShowSwitch(const ObjectRef& button, bool isOn) const;
};

}  // namespace zv
