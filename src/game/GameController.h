// The state of the current run: score, the paused-by-panel flag, the next-ball
// preview, the unlock marker, the congratulation pacing and every ball of the run.
// Reached from everywhere as GameController::Instance(); main thread only.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/RunState.h"
#include "game/Tier.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Singleton.h"

namespace zv {

class Text;
class Animator;
class LossMoment;
class PlayerController;
class RunSaver;
class ScreenShake;

class GameController : public SingletonMonoBehavior<GameController> {
 public:
  // ---- the run's values: score, unlock marker, preview tier, pacing, the best at its start ----
  RunProgress run;
  // ---- scene values, in the order the design lists them ----
  bool isPlay = false;                      // a panel is open: the dropper ignores input
  Ref<Text> txtScore;                       // "Score: <n>"
  PerTier<ObjectRef> preview;               // next-ball preview pictures, one per droppable tier
  PerTier<Ref<Animator>> previewAnimation;  // their animation players
  ObjectRef& img2() { return preview[TierAt(2)]; }
  ObjectRef& img4() { return preview[TierAt(4)]; }
  ObjectRef& img8() { return preview[TierAt(8)]; }
  ObjectRef& img16() { return preview[TierAt(16)]; }
  ObjectRef& img32() { return preview[TierAt(32)]; }
  Ref<Animator>& animimg2() { return previewAnimation[TierAt(2)]; }
  Ref<Animator>& animimg4() { return previewAnimation[TierAt(4)]; }
  Ref<Animator>& animimg8() { return previewAnimation[TierAt(8)]; }
  Ref<Animator>& animimg16() { return previewAnimation[TierAt(16)]; }
  Ref<Animator>& animimg32() { return previewAnimation[TierAt(32)]; }
  ObjectRef panelCongration, panelLose, panelNewUnlock;
  // Pictures in the new-unlock panel, on the row of each milestone (the tier whose merge reaches it).
  PerTier<ObjectRef> milestonePictures;
  ObjectRef& effect128() { return milestonePictures[TierAt(64)]; }
  ObjectRef& effect256() { return milestonePictures[TierAt(128)]; }
  ObjectRef& effect512() { return milestonePictures[TierAt(256)]; }
  ObjectRef& effect1024() { return milestonePictures[TierAt(512)]; }
  std::vector<ObjectRef> listObject;  // every ball created this run (dead ones included)
  PerTier<ObjectRef> balls;           // ball templates, for the reward balls
  ObjectRef& ball_64() { return balls[TierAt(64)]; }
  ObjectRef& ball_32() { return balls[TierAt(32)]; }
  ObjectRef& ball_128() { return balls[TierAt(128)]; }
  ObjectRef& ball_256() { return balls[TierAt(256)]; }
  ObjectRef& ball_512() { return balls[TierAt(512)]; }
  ObjectRef pos;  // where reward balls appear
  Ref<PlayerController> player;
  Ref<Animator> anim;  // board animation ("Bound")
  Ref<ScreenShake> shake;
  ObjectRef objLose;  // carries the lose trigger
  // ---- the end of a run and the best score ----
  Ref<Text> txtBest;           // "Best 12,345": the best final score kept on this device
  Ref<LossMoment> lossMoment;  // dims the field and marks the ball that crossed; may be empty
  // The run has ended: from the loss until a continue or a fresh run. The score is final
  // meanwhile (merges behind the result list add nothing) and further losses are ignored.
  bool runOver = false;
  // The run that ended last beat the best score kept when it began.
  bool newBest = false;
  // ---- a run that outlives the app ----
  Ref<RunSaver> saver;   // keeps the run in progress; may be empty (then nothing is saved)
  bool resumed = false;  // this run was restored from its saved state at this launch
  // Seconds between two writes of a best score that the run keeps raising.
  static constexpr float kBestWriteSeconds = 1;

  void OnStart() override;

  void Init();
  void RemoveObject();
  void Lose_Replay();
  void OnPlay();
  void WaitPlay();
  void UpdateText(int i);
  // Records the merge of two balls of `tier`: adds the points of its row.
  void Check(const Tier& tier) { UpdateText(tier.points); }
  void Check_2() { Check(TierAt(2)); }
  void Check_4() { Check(TierAt(4)); }
  void Check_8() { Check(TierAt(8)); }
  void Check_16() { Check(TierAt(16)); }
  void Check_32() { Check(TierAt(32)); }
  void Check_64() { Check(TierAt(64)); }
  void Check_128() { Check(TierAt(128)); }
  void Check_256() { Check(TierAt(256)); }
  void Check_512() { Check(TierAt(512)); }
  void Check_1024() { Check(TierAt(1024)); }
  void ShowCongration();
  // Opens the new-unlock panel showing the milestone picture of `row` (a tier with a milestone)
  // and hiding the others.
  void ShowNewUnlock(const Tier& row);
  // A ball entered the lose trigger: the run ends with its score as it stands, the best
  // score is kept, and the lose panel (or the result list before it) opens after the loss
  // moment, which marks `crossed` (may be null). Ignored while the run is over.
  void LoseNotifi(SceneObject* crossed = nullptr);
  // Delayed call at the end of the loss moment: shows panelLose while the run is still over.
  void ShowLosePanel();
  // A continue: the same run goes on from its final score, the loss moment is cleared.
  void ContinueRun();
  // Sets txtBest from the stored best score, or the run's score once it passes it.
  void ShowBest();
  // Writes the run's score as the best when it beats the stored one (delayed call).
  void WriteBest();
  // The run changed in a way worth keeping (a drop, a swap, a reward ball, a continue).
  void RunChanged();
  // "Best " and `best` with its thousands grouped, as the score band shows it.
  static std::string BestText(int best);
  void OffImg();
  // A reward ball of `tier` at `pos`.
  void SpawnReward(const Tier& tier) { SpawnEntities(balls[tier], RewardPoint()); }
  void Spawn64() { SpawnReward(TierAt(64)); }
  void Spawn128() { SpawnReward(TierAt(128)); }
  void Spawn256() { SpawnReward(TierAt(256)); }
  void Spawn512() { SpawnReward(TierAt(512)); }
  void Spawn32() { SpawnReward(TierAt(32)); }
  // Copies the template `ball` at (pos.x, pos.y, 0), not under this object, and lists it.
  void SpawnEntities(const ObjectRef& ball, Vec2 at);
  // The scene controls' cap timer: the interstitial pacer's, run by this controller (through the
  // app-wide flags, since the ads lie above the game); nothing without a flags holder.
  void CapInter();
  // Creates a ball on the board the way a merge makes its product: a copy of `ball` at
  // `at`, guide line hidden, a child of this object, appear animation on, listed for the run.
  SceneObject* SpawnProduct(const ObjectRef& ball, Vec3 at);

  // The preview picture and its animation player for a droppable tier (2..32), or empty.
  ObjectRef PreviewImage(int tier) const;
  Ref<Animator> PreviewAnimation(int tier) const;
  // Sets both for a droppable tier (scene set-up); other tiers are ignored.
  void SetPreview(int tier, ObjectRef image, Ref<Animator> animation);

 private:
  double lastBestWrite_ = -1;  // scaled time of the last best written by this run; negative: none
  Vec2 RewardPoint() const;
};

}  // namespace zv
