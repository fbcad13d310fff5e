#include "game/GameController.h"

#include <cctype>
#include <charconv>
#include <iterator>
#include <utility>

#include "game/BallBase.h"
#include "game/BallController.h"
#include "game/LossMoment.h"
#include "game/PlayerController.h"
#include "game/ScoreText.h"
#include "platform/present/Animator.h"
#include "platform/present/Text.h"
#include "platform/services/Services.h"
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
  int delay = 0;
  if (ParseDelay(Engine::Current().System<Services>().remoteConfig().GetString("DelayInter"), delay))
    GameData::SetTimeInterAds(delay);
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
  if (SceneObject* i = preview[kTiers.front()].get()) i->SetActive(true);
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
  const int kept = GameData::BestScore();
  newBest = scorce > kept;
  if (newBest) GameData::SetBestScore(scorce);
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
}

void GameController::ShowBest() {
  if (Text* t = txtBest.get()) t->text = BestText(GameData::BestScore());
}

std::string GameController::BestText(int best) { return "Best " + GroupedDigits(best); }

void GameController::OffImg() {
  for (const ObjectRef& img : preview.values)
    if (SceneObject* o = img.get()) o->SetActive(false);
}

ObjectRef GameController::PreviewImage(int tier) const {
  const Tier* row = Droppable(tier);
  return row ? preview[*row] : ObjectRef{};
}

Ref<Animator> GameController::PreviewAnimation(int tier) const {
  const Tier* row = Droppable(tier);
  return row ? previewAnimation[*row] : Ref<Animator>{};
}

void GameController::SetPreview(int tier, ObjectRef image, Ref<Animator> animation) {
  const Tier* row = Droppable(tier);
  if (!row) return;
  preview[*row] = image;
  previewAnimation[*row] = animation;
}

void GameController::ShowNewUnlock(const Tier& row) {
  if (SceneObject* panel = panelNewUnlock.get()) panel->SetActive(true);
  for (const Tier& tier : kTiers)
    if (SceneObject* o = milestonePictures[tier].get()) o->SetActive(&tier == &row);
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
