#include "game/GameController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

#include "game/BallBase.h"
#include "game/BallController.h"
#include "game/LossMoment.h"
#include "game/PlayerController.h"
#include "game/RunSaver.h"
#include "game/ScoreText.h"
#include "platform/present/Animator.h"
#include "platform/present/Text.h"
#include "platform/services/Services.h"
#include "storage/AppFlags.h"
#include "storage/GameData.h"

namespace zv {
namespace {
// The preview fields of the droppable tiers, in table order.
using G = GameController;
constexpr ObjectRef G::*kPreviewImages[] = {&G::img2, &G::img4, &G::img8, &G::img16, &G::img32};
constexpr Ref<Animator> G::*kPreviewAnimations[] = {&G::animimg2, &G::animimg4, &G::animimg8, &G::animimg16,
                                                    &G::animimg32};
static_assert(std::size(kPreviewImages) == kDroppableTiers &&
              std::size(kPreviewAnimations) == kDroppableTiers);

// The new-unlock panel's pictures under the names the tier rows give them.
constexpr std::pair<std::string_view, ObjectRef G::*> kMilestonePictures[] = {{"effect128", &G::effect128},
                                                                              {"effect256", &G::effect256},
                                                                              {"effect512", &G::effect512},
                                                                              {"effect1024", &G::effect1024}};

// The slot of a droppable tier among the preview fields, or -1.
int PreviewSlot(int number) {
  const Tier* tier = FindTier(number);
  return tier && tier->Has(kDroppable) ? static_cast<int>(IndexOf(*tier)) : -1;
}
}  // namespace

void GameController::OnStart() {
  int delay = 0;
  if (ParseDelay(Engine::Current().System<Services>().remoteConfig().GetString("DelayInter"), delay))
    GameData::SetTimeInterAds(delay);
  // A run the app was killed in comes back as it was saved; otherwise a fresh one starts.
  if (RunSaver* s = saver.get(); s && s->Restore()) return;
  Init();
}

bool GameController::ParseDelay(const std::string& text, int& out) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // One optional sign: from_chars reads a minus by itself, so a plus must be followed by a digit.
  const bool plus = begin < end && text[begin] == '+';
  if (plus) ++begin;
  if (begin == end || (plus && text[begin] == '-')) return false;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last) return false;
  out = value;
  return true;
}

void GameController::Init() {
  achieve = 0;
  runOver = false;
  resumed = false;
  bestAtRunStart = GameData::BestScore();
  CancelInvoke(&GameController::WriteBest);
  if (LossMoment* m = lossMoment.get()) m->Clear();
  if (Animator* a = anim.get()) {
    a->Rebind();
    a->speed = 0;
  }
  scorce = 0;
  numberBall = 2;
  if (Text* t = txtScore.get()) t->text = "Score: 0";
  ShowBest();
  OffImg();
  if (SceneObject* i = img2.get()) i->SetActive(true);
  if (PlayerController* p = player.get()) p->InitGame();
}

void GameController::RemoveObject() {
  for (const ObjectRef& ball : listObject) Engine::Current().Destroy(ball);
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
  scorce += i;
  if (Text* t = txtScore.get()) t->text = "Score: " + std::to_string(scorce);
  // A best that the run raises is shown at once and kept within a second, so that a killed
  // app loses at most that second of it.
  if (scorce <= GameData::BestScore()) return;
  ShowBest();
  if (!IsInvoking(&GameController::WriteBest)) {
    const double since = Engine::Current().time() - lastBestWrite_;
    if (lastBestWrite_ < 0 || since >= kBestWriteSeconds)
      WriteBest();
    else
      Invoke(&GameController::WriteBest, static_cast<float>(kBestWriteSeconds - since));
  }
}

void GameController::WriteBest() {
  if (scorce <= GameData::BestScore()) return;
  GameData::SetBestScore(scorce);
  lastBestWrite_ = Engine::Current().time();
}

void GameController::RunChanged() {
  if (RunSaver* s = saver.get()) s->SaveSoon();
}

void GameController::ShowCongration() {
  if (count < 6) {
    ++count;
    return;
  }
  if (SceneObject* p = panelCongration.get()) p->SetActive(true);
  count = 0;
}

void GameController::LoseNotifi(SceneObject* crossed) {
  if (runOver) return;
  runOver = true;
  // "New best!" compares with the best as it stood when the run began: the run itself has
  // been raising the stored one as it went.
  newBest = scorce > bestAtRunStart;
  CancelInvoke(&GameController::WriteBest);
  if (scorce > GameData::BestScore()) GameData::SetBestScore(scorce);
  RunSaver::Forget();  // a lost run is never resumed
  ShowBest();
  LossMoment* moment = lossMoment.get();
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
  if (SceneObject* p = panelLose.get()) p->SetActive(true);
}

void GameController::ContinueRun() {
  runOver = false;
  if (LossMoment* m = lossMoment.get()) m->Clear();
  RunChanged();
}

void GameController::ShowBest() {
  if (Text* t = txtBest.get()) t->text = BestText(std::max(GameData::BestScore(), scorce));
}

std::string GameController::BestText(int best) { return "Best " + GroupedDigits(best); }

void GameController::OffImg() {
  for (ObjectRef GameController::*img : kPreviewImages)
    if (SceneObject* o = (this->*img).get()) o->SetActive(false);
}

ObjectRef GameController::PreviewImage(int tier) const {
  const int slot = PreviewSlot(tier);
  return slot < 0 ? ObjectRef{} : this->*kPreviewImages[slot];
}

Ref<Animator> GameController::PreviewAnimation(int tier) const {
  const int slot = PreviewSlot(tier);
  return slot < 0 ? Ref<Animator>{} : this->*kPreviewAnimations[slot];
}

void GameController::SetPreview(int tier, ObjectRef image, Ref<Animator> animation) {
  const int slot = PreviewSlot(tier);
  if (slot < 0) return;
  this->*kPreviewImages[slot] = image;
  this->*kPreviewAnimations[slot] = animation;
}

void GameController::ShowNewUnlock(std::string_view picture) {
  if (SceneObject* panel = panelNewUnlock.get()) panel->SetActive(true);
  for (const auto& [name, field] : kMilestonePictures)
    if (SceneObject* o = (this->*field).get()) o->SetActive(name == picture);
}

Vec2 GameController::RewardPoint() const {
  const SceneObject* p = pos.get();
  return p ? p->transform().position().xy() : Vec2{};
}

void GameController::SpawnEntities(const ObjectRef& ball, Vec2 at) {
  const SceneObject* tmpl = ball.get();
  if (!tmpl) return;
  SceneObject& copy = Engine::Current().Instantiate(*tmpl, Vec3{at.x, at.y, 0});
  listObject.push_back(copy.ref());
  RunChanged();
}

SceneObject* GameController::SpawnProduct(const ObjectRef& ball, Vec3 at) {
  const SceneObject* tmpl = ball.get();
  if (!tmpl) return nullptr;
  SceneObject& product = Engine::Current().Instantiate(*tmpl, at);
  if (auto* body = product.GetComponent<BallController>()) body->ShowLine(false);
  product.SetParent(&object());
  if (auto* tier = product.GetComponent<BallBase>())
    if (Animator* a = tier->anim.get()) a->SetEnabled(true);
  listObject.push_back(product.ref());
  RunChanged();  // a merge raised the score
  return &product;
}

void GameController::CapInter() { StartRoutine(TimerCapInter(0)); }

Routine GameController::TimerCapInter(float vaTimer) {
  AppFlags::SetCapInter(false);
  float t = vaTimer;
  while (t < static_cast<float>(GameData::TimeInterAds())) {
    t += 1;
    if (t >= static_cast<float>(GameData::TimeInterAds())) AppFlags::SetCapInter(true);
    co_await Seconds(1.0f);
  }
  co_await NextFrame();
}

}  // namespace zv
