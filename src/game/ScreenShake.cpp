#include "game/ScreenShake.h"

#include "game/GameController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Camera.h"
#include "storage/PlayerSettings.h"

namespace zv {

void ScreenShake::ShakeFuntion() {
  if (SceneObject* lose = GameController::Instance().scene.objLose.get()) lose->SetActive(false);
  // The balls' jolt is the game's, not decoration: reduced motion keeps it. Only the camera
  // stays put then; the lose trigger still rests for its time.
  ThrowBalls();
  if (!PlayerSettings::ReducedMotion()) StartRoutine(Shake());
  Invoke(&ScreenShake::OnLose, kLoseOffSeconds);
}

void ScreenShake::ThrowBalls() {
  if (throwUp <= 0 && throwSide <= 0) return;
  // Nearly the same upward speed for every ball: the pile jumps as one and lands loosened, a
  // little aside, in about a second. Throws that differ much fling balls apart, and the small
  // ones dive into the gaps and roll for seconds.
  constexpr float kUpFloor = 0.9f;
  // The field's balls are the controller's children; the held ball hangs under the dropper.
  const std::vector<ObjectRef> balls = GameController::Instance().object().children();
  for (const ObjectRef& ref : balls) {
    SceneObject* ball = ref.get();
    Rigidbody2D* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
    if (!body || body->bodyType() != BodyType::Dynamic || ball->destroyPending()) continue;
    const float side = (2 * Random::Game().Value() - 1) * throwSide;
    const float up = (kUpFloor + (1 - kUpFloor) * Random::Game().Value()) * throwUp;
    body->SetVelocity(body->velocity() + Vec2{side, up});
  }
}

void ScreenShake::OnLose() {
  if (SceneObject* lose = GameController::Instance().scene.objLose.get()) lose->SetActive(true);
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
