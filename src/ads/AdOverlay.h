// What the local ad services put on screen, as interface objects over every scene: the
// full-screen ad (a labelled test ad with a countdown, then its close button; a rewarded one
// says when the reward is earned) and the banner and MRec in their places while the SDK
// draws them. It mirrors the ad services each frame and owns no ad state itself.
// Main thread only.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class Text;

class AdOverlay : public Component {
 public:
  // ---- scene values ----
  ObjectRef cover;        // the full-screen ad: shown while one is on the stage
  Ref<Text> detail;       // which network and format
  Ref<Text> unit;         // the unit id
  Ref<Text> countdown;    // time left before the close button, then of the ad
  ObjectRef rewardRow;    // rewarded videos only
  Ref<Text> reward;       // time left before the reward, then that it is earned
  ObjectRef closeButton;  // BtnCloseAd, once the ad may be closed
  ObjectRef banner;       // drawn while the SDK shows the banner
  ObjectRef mrec;         // drawn while the SDK shows the MRec

  // Starts mirroring: every frame after the frame hooks and delayed calls (as a routine), so
  // an ad a button or a timer put up this frame is on screen when the frame is drawn.
  void OnStart() override;
  // The close button: the user leaves the full-screen ad.
  void BtnCloseAd();

 private:
  Routine Mirror();
  void MirrorFullscreen();
  void MirrorViews();
};

}  // namespace zv
