/*
 * Shows the lost run's result, then either clears the field for a new run or continues the same
 * one with fewer balls. The game controller holds the run and is the parent of the balls, so both
 * ways out go through it.
 */
#include "ui/PanelLose.h"

#include <vector>

#include "game/GameController.h"
#include "game/ScoreText.h"
#include "platform/present/Text.h"
#include "storage/AudioManager.h"
#include "storage/GameData.h"

namespace zv {

void PanelLose::OnShow() {
  Opened(&AudioManager::lose);
  const GameController& game = GameController::Instance();
  if (Text* t = txtScore.get()) t->text = ScoreText(game.run.scorce);
  if (Text* t = txtBest.get()) t->text = GameController::BestText(GameData::BestScore());
  if (SceneObject* o = newBest.get()) o->SetActive(game.newBest);
  if (game.newBest) Play(&AudioManager::best);
}

std::string PanelLose::ScoreText(int score) { return "Score " + GroupedDigits(score); }

void PanelLose::BtnReplay() {
  AskInterstitial();
  GameController& game = GameController::Instance();
  game.RemoveObject();
  game.Init();
  Close();
}

void PanelLose::OffPanel() {
  AskInterstitial();
  Close();
}

// BounceField closes the panel, yet DeleteObj still runs afterwards in the same call.
void PanelLose::Grant() {
  GameController::Instance().ContinueRun();
  BounceField();
  DeleteObj();
}

void PanelLose::DeleteObj() {
  // Destruction waits for the end of the frame, so the list stays valid through the loop.
  const std::vector<ObjectRef> balls = GameController::Instance().object().children();
  const int n = static_cast<int>(balls.size());
  for (int i = 0; i < n; ++i) {
    // The upper bound is exclusive. With n = 3 and draws 0, 2, 0, balls 0 and 2 go and ball 1
    // stays; with n = 0 nothing is drawn.
    SceneObject* ball = balls[static_cast<std::size_t>(Random::Game().Range(0, n))].get();
    if (!ball) continue;
    engine().Destroy(ball);
    SpawnEffect(effect, ball->transform().position());
  }
}

void PanelLose::SpawnEffect(const ObjectRef& obj, Vec3 pos) {
  const SceneObject* tmpl = obj.get();
  // An empty template means no burst; the ball is removed all the same.
  if (!tmpl) return;
  SceneObject& fx = engine().Instantiate(*tmpl, pos, 0);
  engine().Destroy(&fx, kEffectSeconds);
}

}  // namespace zv
