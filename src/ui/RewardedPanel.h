// A panel that grants something for watching a rewarded video: with ads switched off the
// grant comes at once; otherwise the video's completion grants it, and only when that
// completion says the reward was earned. Also the board bounce shared by the continue and
// the shake offer. Main thread only.
#pragma once
#include "ui/GamePanel.h"

namespace zv {

class RewardedPanel : public GamePanel {
 public:
  // The video's completion: with true, asks for the next video, grants, then logs the
  // panel's event; with false nothing happens and the panel stays as it is.
  void OnVideoReward(bool rewarded);
  // The completion as the video hands it over, possibly while the video still covers the
  // game: then it waits, frame by frame, for the video to close and runs OnVideoReward after,
  // so the player sees what the reward does.
  void OnVideoCompleted(bool rewarded);
  // Puts the board back in its start pose and stops its animation.
  void OffAnim();

  static constexpr float kBounceSpeed = 4;
  static constexpr float kBounceSeconds = 1;

 protected:
  // Through a video when ads are on; at once (no preload, no event) when they are off.
  void OfferReward();
  // What the reward is; runs once per granted offer.
  virtual void Grant() = 0;
  // The analytics event logged after a video-paid grant.
  virtual const char* RewardEvent() const = 0;
  // Bounces the board at 4× speed and shakes the field (the lose trigger rests for 1.7 s),
  // hides this panel, and stops the bounce 1 s later.
  void BounceField();

 private:
  Routine AfterCover(bool rewarded);
};

}  // namespace zv
