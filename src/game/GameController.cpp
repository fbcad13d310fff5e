#include "game/GameController.h"

#include <cctype>
#include <charconv>

#include "game/BallBase.h"
#include "game/BallController.h"
#include "game/PlayerController.h"
#include "platform/present/Animator.h"
#include "platform/present/Text.h"
#include "platform/services/Services.h"
#include "storage/GameData.h"
#include "ui/RootManager.h"

namespace zv {

void GameController::OnStart() {
  int delay = 0;
  if (ParseDelay(Engine::Current().System<Services>().remoteConfig().GetString("DelayInter"), delay)) GameData::SetTimeInterAds(delay);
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
  if (Animator* a = anim.get()) {
    a->Rebind();
    a->speed = 0;
  }
  scorce = 0;
  numberBall = 2;
  if (Text* t = txtScore.get()) t->text = "Score: 0";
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

void GameController::LoseNotifi() {
  if (SceneObject* p = panelLose.get()) p->SetActive(true);
}

void GameController::OffImg() {
  for (const ObjectRef* img : {&img2, &img4, &img8, &img16, &img32})
    if (SceneObject* o = img->get()) o->SetActive(false);
}

ObjectRef GameController::PreviewImage(int tier) const {
  switch (tier) {
    case 2: return img2;
    case 4: return img4;
    case 8: return img8;
    case 16: return img16;
    case 32: return img32;
    default: return {};
  }
}

Ref<Animator> GameController::PreviewAnimation(int tier) const {
  switch (tier) {
    case 2: return animimg2;
    case 4: return animimg4;
    case 8: return animimg8;
    case 16: return animimg16;
    case 32: return animimg32;
    default: return {};
  }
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
  RootManager::SetCapInter(false);
  float t = vaTimer;
  while (t < static_cast<float>(GameData::TimeInterAds())) {
    t += 1;
    if (t >= static_cast<float>(GameData::TimeInterAds())) RootManager::SetCapInter(true);
    co_await Seconds(1.0f);
  }
  co_await NextFrame();
}

}  // namespace zv
