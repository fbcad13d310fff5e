#include "game/ScreenShake.h"

#include "game/GameController.h"
#include "platform/present/Camera.h"
#include "storage/PlayerSettings.h"

namespace zv {

void ScreenShake::ShakeFuntion() {
  if (SceneObject* lose = GameController::Instance().objLose.get()) lose->SetActive(false);
  // Under reduced motion the camera stays put; the lose trigger still rests for its time.
  if (!PlayerSettings::ReducedMotion()) StartRoutine(Shake());
  Invoke(&ScreenShake::OnLose, kLoseOffSeconds);
}

void ScreenShake::OnLose() {
  if (SceneObject* lose = GameController::Instance().objLose.get()) lose->SetActive(true);
}

float ScreenShake::Damper(float elapsed, float duration) {
  const float p = elapsed / duration;
  return 1.0f - Clamp01(4.0f * p - 3.0f);
}

Routine ScreenShake::Shake() {
  Camera* main = Camera::Main();
  if (!main) co_return;
  const Ref<Camera> cam = main;
  float elapsed = 0;
  const Vec3 rest = main->transform().position();
  while (elapsed < duration) {
    if (Time::deltaTime() <= 0) {  // game time stands still (under a full-screen ad): so does the camera
      co_await NextFrame();
      continue;
    }
    elapsed += Time::deltaTime();
    const float damper = Damper(elapsed, duration);
    const float x = (2 * Random::Game().Value() - 1) * magnitude * damper;
    const float y = (2 * Random::Game().Value() - 1) * magnitude * damper;
    if (Camera* c = cam.get()) c->transform().SetPosition({x, y, rest.z});
    co_await NextFrame();
  }
  if (Camera* c = cam.get()) c->transform().SetPosition(rest);
}

}  // namespace zv
