// Taking the run from the scene, saving it at the moments it is worth keeping, and putting a
// saved one back in place of a fresh run.
#include "game/RunSaver.h"

#include <algorithm>
#include <cmath>

#include "game/BallBase.h"
#include "game/BallController.h"
#include "game/GameController.h"
#include "game/LossMoment.h"
#include "game/PlayerController.h"
#include "platform/engine/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Animator.h"
#include "platform/present/Text.h"
#include "storage/GameData.h"

namespace zv {
namespace {

// The released balls of the run, in creation order: listed, alive, not the held one.
std::vector<SceneObject*> ReleasedBalls(const GameController& game, const SceneObject* held) {
  // Balls without a tier are left out here, which lets BallState use the result of TierOf
  // unchecked.
  std::vector<SceneObject*> balls;
  for (const ObjectRef& ref : game.listObject)
    if (SceneObject* b = ref.get(); b && b != held && !b->destroyPending() && BallBase::TierOf(*b))
      balls.push_back(b);
  // Sorting puts repeated entries side by side, which std::unique needs to drop them: serials 7,
  // 3, 7 become 3, 7.
  std::sort(balls.begin(), balls.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
  balls.erase(std::unique(balls.begin(), balls.end()), balls.end());
  return balls;
}

RunState::Ball BallState(const SceneObject& ball, const SceneObject& controller) {
  RunState::Ball b;
  b.tier = BallBase::TierOf(ball)->number;
  const Vec3 p = ball.transform().position();
  b.x = p.x;
  b.y = p.y;
  b.angle = ball.transform().rotation();
  if (const auto* rb = ball.GetComponent<Rigidbody2D>()) {
    const Vec2 v = rb->velocity();
    b.vx = v.x;
    b.vy = v.y;
    b.spin = rb->angularVelocity();
  }
  if (const auto* body = ball.GetComponent<BallController>()) b.isAddForce = body->isAddForce;
  if (const auto* tier = ball.GetComponent<BallBase>()) b.landed = tier->isSoundFall;
  // FallBall makes a dropped ball a child of the controller, so another parent, or none, marks a
  // reward ball. Apply rebuilds the same relation.
  b.reward = ball.parent() != &controller;
  return b;
}

}  // namespace

// After a change at 10 s, a field that comes to rest at 10.6 s is saved then; one that keeps
// moving is saved on the first frame at or after 12 s.
void RunSaver::OnFrame() {
  if (due_ < 0) return;
  const double now = engine().time();
  if (now >= due_ || (now >= firstLook_ && FieldStill())) SaveNow();
}

void RunSaver::OnAppPaused(bool paused) {
  if (paused) SaveNow();
}

void RunSaver::OnAppQuit() { SaveNow(); }

// A further change restarts both times: with a save due at 12 s, a change at 11.5 s moves it to
// 13.5 s.
void RunSaver::SaveSoon() {
  const double now = engine().time();
  due_ = now + kSettleSeconds;
  firstLook_ = now + kFirstLook;
}

void RunSaver::SaveNow() {
  // Cleared before the checks, so a pending save also ends when the run turns out to be lost.
  due_ = -1;
  // The controller on this object, never a new one: a scene without it has no run.
  const GameController* game = GetComponent<GameController>();
  if (!game || game->runOver) return;
  GameData::SetSavedRun(Capture().ToText());
}

void RunSaver::Forget() { GameData::ForgetSavedRun(); }

// An empty field counts as still, and spin is ignored. A velocity of (0.03, 0.03) has magnitude
// 0.042 and passes; exactly 0.05 counts as moving.
bool RunSaver::FieldStill() const {
  const GameController& game = GameController::Instance();
  const PlayerController* player = game.scene.player.get();
  for (const SceneObject* b : ReleasedBalls(game, player ? player->ballSpawn.get() : nullptr))
    if (const auto* rb = b->GetComponent<Rigidbody2D>(); rb && rb->velocity().Magnitude() >= kRestSpeed)
      return false;
  return true;
}

// Without a dropper the held tier stays 0 and both delays stay at -1, their defaults for nothing
// pending.
RunState RunSaver::Capture() const {
  const GameController& game = GameController::Instance();
  const PlayerController* player = game.scene.player.get();
  const SceneObject* held = player ? player->ballSpawn.get() : nullptr;
  RunState s;
  for (const SceneObject* b : ReleasedBalls(game, held)) s.balls.push_back(BallState(*b, game.object()));
  if (held) s.held = BallBase::TierOf(*held)->number;
  if (player) {
    s.spawnBallIn = player->InvokeRemaining(&PlayerController::SpawnBall);
    s.previewIn = player->InvokeRemaining(&PlayerController::SpawnBallUI);
    s.dropperX = player->transform().position().x;
  }
  s.run = game.run;
  s.random = Random::Game().state();
  return s;
}

bool RunSaver::Restore() {
  const std::string text = GameData::SavedRun();
  if (text.empty()) return false;
  std::string error;
  const std::optional<RunState> state = RunState::FromText(text, error);
  if (!state) {
    Log::Error("RunSaver: the saved run cannot be resumed (" + error + "); a fresh run starts");
    // Dropped so that the next launch does not meet the same unreadable text and report it again.
    Forget();
    return false;
  }
  Apply(*state);
  return true;
}

// Expects a state that FromText has accepted or Capture has made. The old board must go before the
// loop below, which adds the restored balls to listObject.
void RunSaver::Apply(const RunState& s) {
  GameController& game = GameController::Instance();
  Engine& engine = this->engine();
  game.RemoveObject();
  game.run = s.run;
  game.runOver = false;
  game.resumed = true;
  if (LossMoment* m = game.scene.lossMoment.get()) m->Clear();
  if (Animator* a = game.scene.anim.get()) {
    a->Rebind();
    a->speed = 0;
  }
  if (Text* t = game.scene.txtScore.get()) t->text = "Score: " + std::to_string(s.run.scorce);
  game.ShowBest();
  game.OffImg();
  // The saved preview is shown directly, because SpawnBallUI would use up a random draw and
  // replace numberBall.
  if (SceneObject* img = game.PreviewImage(s.run.numberBall).get()) img->SetActive(true);

  for (const RunState::Ball& b : s.balls) {
    const Tier* tier = FindTier(b.tier);
    const SceneObject* tmpl = tier ? engine.Find(tier->tag) : nullptr;
    // A ball whose tier or template cannot be found is skipped, and the rest of the run is still
    // restored.
    if (!tmpl || !tmpl->isTemplate()) continue;
    SceneObject& ball = engine.Instantiate(*tmpl, {b.x, b.y, 0}, b.angle);
    if (!b.reward) ball.SetParent(&game.object());
    if (auto* body = ball.GetComponent<BallController>()) {
      body->ShowLine(false);
      body->isFall = !b.reward;
      body->isAddForce = b.isAddForce;
    }
    if (auto* t = ball.GetComponent<BallBase>()) t->isSoundFall = b.landed;
    if (auto* rb = ball.GetComponent<Rigidbody2D>()) {
      rb->SetVelocity({b.vx, b.vy});
      rb->SetAngularVelocity(b.spin);
    }
    // ReleasedBalls walks this list, so a ball left out of it would be missing from the next save.
    game.listObject.push_back(ball.ref());
  }

  // Restored after the balls are made, so a draw taken while they are set up cannot shift the
  // saved sequence.
  Random::Game().Restore(s.random);
  PlayerController* player = game.scene.player.get();
  if (!player) return;
  Vec3 at = player->transform().position();
  // The text check lets dropperX reach 100 either way, far beyond the dropper's travel: a stored
  // 60 becomes 4.7.
  at.x = std::clamp(s.dropperX, -PlayerController::kClampX, PlayerController::kClampX);
  player->transform().SetPosition(at);
  player->targetPos = {at.x, at.y};
  // With no held ball, a spawnBallIn of 0.3 waits 0.3 s, and a negative one is raised to 0 so that
  // the dropper does not stay empty.
  if (s.held != 0)
    player->PlaceHeld(s.held);
  else  // a run saved between a release and the next placement still gets its next ball
    player->Invoke(&PlayerController::SpawnBall, std::max(0.0f, s.spawnBallIn));
  if (s.previewIn >= 0) player->Invoke(&PlayerController::SpawnBallUI, s.previewIn);
}

}  // namespace zv
