#include "game/GameController.h"

#include <algorithm>
#include <utility>

#include "game/BallBase.h"
#include "game/BallController.h"
#include "game/LossMoment.h"
#include "game/PlayerController.h"
#include "game/RunSaver.h"
#include "game/ScoreText.h"
#include "platform/present/Animator.h"
#include "platform/present/Text.h"
#include "storage/AppFlags.h"
#include "storage/GameData.h"

namespace zv {
namespace {
// The row of a droppable tier, which alone has a preview, or null.
const Tier* Droppable(int number) {
  const Tier* tier = FindTier(number);
  return tier && tier->Has(kDroppable) ? tier : nullptr;
}
}  // namespace

void GameController::OnStart() {
  if (AppFlags* flags = AppFlags::Current()) flags->ReadPacingDelay();
  // A run the app was killed in comes back as it was saved; otherwise a fresh one starts.
  if (RunSaver* s = scene.saver.get(); s && s->Restore()) return;
  Init();
}

void GameController::Init() {
  // A fresh run's values; only the congratulation pacing goes on from the last run.
  run = RunProgress{.count = run.count, .bestAtStart = GameData::BestScore()};
  runOver = false;
  resumed = false;
  CancelInvoke(&GameController::WriteBest);
  if (LossMoment* m = scene.lossMoment.get()) m->Clear();
  if (Animator* a = scene.anim.get()) {
    a->Rebind();
    a->speed = 0;
  }
  if (Text* t = scene.txtScore.get()) t->text = "Score: 0";
  ShowBest();
  OffImg();
  if (SceneObject* i = scene.preview[kTiers.front()].get()) i->SetActive(true);
  if (PlayerController* p = scene.player.get()) p->InitGame();
}

void GameController::RemoveObject() {
  for (const ObjectRef& ball : listObject) engine().Destroy(ball);
  listObject.clear();
}

void GameController::Lose_Replay() {
  RemoveObject();
  Init();
}

void GameController::OnPlay() { Invoke(&GameController::WaitPlay, 0.65f); }

void GameController::WaitPlay() { isPlay = false; }

void GameController::UpdateText(int i) {
  if (runOver) return;  // the run's score is final from the moment of loss
  run.scorce += i;
  if (Text* t = scene.txtScore.get()) t->text = "Score: " + std::to_string(run.scorce);
  // A best that the run raises is shown at once and kept within a second, so that a killed
  // app loses at most that second of it.
  if (run.scorce <= GameData::BestScore()) return;
  ShowBest();
  if (!IsInvoking(&GameController::WriteBest)) {
    const double since = engine().time() - lastBestWrite_;
    if (lastBestWrite_ < 0 || since >= kBestWriteSeconds)
      WriteBest();
    else
      Invoke(&GameController::WriteBest, static_cast<float>(kBestWriteSeconds - since));
  }
}

void GameController::WriteBest() {
  if (run.scorce <= GameData::BestScore()) return;
  GameData::SetBestScore(run.scorce);
  lastBestWrite_ = engine().time();
}

void GameController::RunChanged() {
  if (RunSaver* s = scene.saver.get()) s->SaveSoon();
}

void GameController::ShowCongration() {
  if (run.count < 6) {
    ++run.count;
    return;
  }
  if (SceneObject* p = scene.panelCongration.get()) p->SetActive(true);
  run.count = 0;
}

void GameController::LoseNotifi(SceneObject* crossed) {
  if (runOver) return;
  runOver = true;
  // "New best!" compares with the best as it stood when the run began: the run itself has
  // been raising the stored one as it went.
  newBest = run.scorce > run.bestAtStart;
  CancelInvoke(&GameController::WriteBest);
  if (run.scorce > GameData::BestScore()) GameData::SetBestScore(run.scorce);
  RunSaver::Forget();  // a lost run is never resumed
  ShowBest();
  LossMoment* moment = scene.lossMoment.get();
  if (!moment) {
    ShowLosePanel();
    return;
  }
  isPlay = true;  // nothing more drops while the player takes in the loss
  moment->Show(crossed);
  Invoke(&GameController::ShowLosePanel, moment->seconds);
}

void GameController::ShowLosePanel() {
  // A run started meanwhile (a scene control, a test) has nothing to show.
  if (!runOver) return;
  if (SceneObject* p = scene.panelLose.get()) p->SetActive(true);
}

void GameController::ContinueRun() {
  runOver = false;
  if (LossMoment* m = scene.lossMoment.get()) m->Clear();
  RunChanged();
}

void GameController::ShowBest() {
  if (Text* t = scene.txtBest.get()) t->text = BestText(std::max(GameData::BestScore(), run.scorce));
}

std::string GameController::BestText(int best) { return "Best " + GroupedDigits(best); }

void GameController::OffImg() {
  for (const ObjectRef& img : scene.preview.values)
    if (SceneObject* o = img.get()) o->SetActive(false);
}

ObjectRef GameController::PreviewImage(int tier) const {
  const Tier* row = Droppable(tier);
  return row ? scene.preview[*row] : ObjectRef{};
}

Ref<Animator> GameController::PreviewAnimation(int tier) const {
  const Tier* row = Droppable(tier);
  return row ? scene.previewAnimation[*row] : Ref<Animator>{};
}

void GameControllerScene::SetPreview(int tier, ObjectRef image, Ref<Animator> animation) {
  const Tier* row = Droppable(tier);
  if (!row) return;
  preview[*row] = image;
  previewAnimation[*row] = animation;
}

void GameController::ShowNewUnlock(const Tier& row) {
  if (SceneObject* panel = scene.panelNewUnlock.get()) panel->SetActive(true);
  for (const Tier& tier : kTiers)
    if (SceneObject* o = scene.milestonePictures[tier].get()) o->SetActive(&tier == &row);
}

Vec2 GameController::RewardPoint() const {
  const SceneObject* p = scene.pos.get();
  return p ? p->transform().position().xy() : Vec2{};
}

void GameController::SpawnEntities(const ObjectRef& ball, Vec2 at) {
  const SceneObject* tmpl = ball.get();
  if (!tmpl) return;
  SceneObject& copy = engine().Instantiate(*tmpl, Vec3{at.x, at.y, 0});
  listObject.push_back(copy.ref());
  RunChanged();
}

SceneObject* GameController::SpawnProduct(const ObjectRef& ball, Vec3 at) {
  const SceneObject* tmpl = ball.get();
  if (!tmpl) return nullptr;
  SceneObject& product = engine().Instantiate(*tmpl, at);
  if (auto* body = product.GetComponent<BallController>()) body->ShowLine(false);
  product.SetParent(&object());
  if (auto* tier = product.GetComponent<BallBase>())
    if (Animator* a = tier->anim.get()) a->SetEnabled(true);
  listObject.push_back(product.ref());
  RunChanged();  // a merge raised the score
  return &product;
}

void GameController::CapInter() {
  if (AppFlags* flags = AppFlags::Current()) StartRoutine(flags->CapTimerForControls());
}

}  // namespace zv
