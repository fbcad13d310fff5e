// The settings panel: the music and sound switches, each shown as one of two faces (on or
// off) built from the stored values every time the panel opens. Closing it asks for no
// interstitial.
#pragma once
#include "ui/GamePanel.h"

namespace zv {

class PanelSetting : public GamePanel {
 public:
  // ---- scene values: the two faces of each switch; exactly one of a pair is shown ----
  ObjectRef musicOn, musicOff;
  ObjectRef soundOn, soundOff;

  void OnShow() override;
  void OnHide() override { Closed(); }

  // Shows the faces that match the stored Music and Sound switches.
  void InitSetting();
  // Each handler plays the tap sound first, so the click follows the old Sound value.
  void BtnMusicOn();   // the switch showed on: music off (the track stops)
  void BtnMusicOff();  // the switch showed off: music on (the track starts from its beginning)
  void BtnSoundOn();
  void BtnSoundOff();
  void BtnExit();

 private:
  static void ShowFace(const ObjectRef& on, const ObjectRef& off, bool isOn);
};

}  // namespace zv
