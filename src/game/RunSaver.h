// Keeps the run in progress as the stored value "SavedRun", so that an app the system kills
// (a phone's background app, a discarded browser tab) gives the player the same run at the
// next launch. Sits on the game controller's object; main thread only.
//
// Saved: once the field is still (every ball slower than kRestSpeed) or kSettleSeconds after
// a change (a drop, a swap, a reward ball, a continue), whichever comes first; and when the
// app is paused or quit. A run that has been lost is never saved, and its saved value is
// dropped at the loss, so the lose flow never shows twice.
#pragma once
#include "game/RunState.h"
#include "platform/engine/Engine.h"

namespace zv {

class GameController;

class RunSaver : public Component {
 public:
  // Units per second below which a ball counts as at rest.
  static constexpr float kRestSpeed = 0.05f;
  // Seconds of game time after a change by which the run is saved, still or not.
  static constexpr float kSettleSeconds = 2;
  // Seconds after a change before the stillness test starts: a ball just released has
  // not yet been stepped, and stands still for a frame or two.
  static constexpr float kFirstLook = 0.1f;

  void OnFrame() override;
  void OnAppPaused(bool paused) override;
  void OnAppQuit() override;

  // The run changed: save it once the field is still, or kSettleSeconds from now.
  void SaveSoon();
  // Saves the run as it stands now, unless it has been lost. Between frames only.
  void SaveNow();
  // Drops the saved run.
  static void Forget();

  // Puts the stored run, when there is a valid one, into the scene in place of a fresh run
  // (the scene's start, before the first frame). False, with the scene untouched, when none
  // is stored; false with one error line, the stored value dropped, when it is invalid.
  bool Restore();

  // The run as it stands, from the game controller and the dropper.
  RunState Capture() const;
  // Replaces the board with `state`: balls, held ball or pending placement, preview, score,
  // unlock, pacing, the best at the run's start and the random generator.
  void Apply(const RunState& state);

 private:
  bool FieldStill() const;
  double due_ = -1;        // scaled time by which the pending save happens; negative: none
  double firstLook_ = -1;  // scaled time from which stillness counts
};

}  // namespace zv
