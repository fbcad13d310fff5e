// The current run: its values (score, preview tier, unlock marker, congratulation pacing, as a
// saved run keeps them), the paused-by-panel flag, every ball of the run, and the scene objects
// it works through. Reached from everywhere as GameController::Instance(); main thread only.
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

// The scene's objects and components that the game controller works through, set by the
// scene's builder before the first frame. Any may be empty (a test's scene): what it would
// show or do is then skipped.
struct GameControllerScene {
  Ref<Text> txtScore;                       // "Score: <n>"
  Ref<Text> txtBest;                        // "Best 12,345": the best final score kept on this device
  PerTier<ObjectRef> preview;               // next-ball preview pictures, one per droppable tier
  PerTier<Ref<Animator>> previewAnimation;  // their animation players
  ObjectRef panelCongration, panelLose, panelNewUnlock;
  // Pictures in the new-unlock panel, on the row of each milestone (the tier whose merge reaches it).
  PerTier<ObjectRef> milestonePictures;
  PerTier<ObjectRef> balls;  // ball templates, for the reward balls
  ObjectRef pos;             // where reward balls appear
  Ref<PlayerController> player;
  Ref<Animator> anim;  // board animation ("Bound")
  Ref<ScreenShake> shake;
  ObjectRef objLose;           // carries the lose trigger
  Ref<LossMoment> lossMoment;  // dims the field and marks the ball that crossed
  Ref<RunSaver> saver;         // keeps the run in progress (without it nothing is saved)

  // Sets the preview picture and its animation player of a droppable tier; other tiers are ignored.
  void SetPreview(int tier, ObjectRef image, Ref<Animator> animation);
};

class GameController : public SingletonMonoBehavior<GameController> {
 public:
  // ---- the run's values: score, unlock marker, preview tier, pacing, the best at its start ----
  RunProgress run;
  // ---- what the controller works through in the scene ----
  GameControllerScene scene;
  // Single tiers' entries of the scene's tables, under the names the design gives them.
  ObjectRef& img2() { return scene.preview[TierAt(2)]; }
  ObjectRef& img4() { return scene.preview[TierAt(4)]; }
  ObjectRef& img8() { return scene.preview[TierAt(8)]; }
  ObjectRef& img16() { return scene.preview[TierAt(16)]; }
  ObjectRef& img32() { return scene.preview[TierAt(32)]; }
  Ref<Animator>& animimg2() { return scene.previewAnimation[TierAt(2)]; }
  Ref<Animator>& animimg4() { return scene.previewAnimation[TierAt(4)]; }
  Ref<Animator>& animimg8() { return scene.previewAnimation[TierAt(8)]; }
  Ref<Animator>& animimg16() { return scene.previewAnimation[TierAt(16)]; }
  Ref<Animator>& animimg32() { return scene.previewAnimation[TierAt(32)]; }
  ObjectRef& effect128() { return scene.milestonePictures[TierAt(64)]; }
  ObjectRef& effect256() { return scene.milestonePictures[TierAt(128)]; }
  ObjectRef& effect512() { return scene.milestonePictures[TierAt(256)]; }
  ObjectRef& effect1024() { return scene.milestonePictures[TierAt(512)]; }
  ObjectRef& ball_64() { return scene.balls[TierAt(64)]; }
  ObjectRef& ball_32() { return scene.balls[TierAt(32)]; }
  ObjectRef& ball_128() { return scene.balls[TierAt(128)]; }
  ObjectRef& ball_256() { return scene.balls[TierAt(256)]; }
  ObjectRef& ball_512() { return scene.balls[TierAt(512)]; }
  // ---- the run as it goes ----
  bool isPlay = false;                // a panel is open: the dropper ignores input
  std::vector<ObjectRef> listObject;  // every ball created this run (dead ones included)
  // The run has ended: from the loss until a continue or a fresh run. The score is final
  // meanwhile (merges behind the result list add nothing) and further losses are ignored.
  bool runOver = false;
  // The run that ended last beat the best score kept when it began.
  bool newBest = false;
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
  void SpawnReward(const Tier& tier) { SpawnEntities(scene.balls[tier], RewardPoint()); }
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

 private:
  double lastBestWrite_ = -1;  // scaled time of the last best written by this run; negative: none
  Vec2 RewardPoint() const;
};

}  // namespace zv
