/*
 * Moves the dropper towards the pointer while it is held and turns a lift into a drop. FallBall
 * hands the held ball to physics and schedules SpawnBall, which places the next ball, and
 * SpawnBallUI, which draws the preview after it. The two are linked by run.numberBall in the game
 * controller: ShowPreview writes the tier there and a later SpawnBall reads it. Swap replaces the
 * held ball, or the pending placement, and leaves that value alone.
 */
#include "game/PlayerController.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "game/BallController.h"
#include "game/GameController.h"
#include "game/Tier.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/Animator.h"
#include "platform/present/Camera.h"
#include "platform/present/EventSystem.h"
#include "platform/present/Pointer.h"
#include "storage/AudioManager.h"

namespace zv {
namespace {
// Held balls touch nothing: kinematic, shape off, guide line on.
void Hold(SceneObject& ball, bool held) {
  if (auto* rb = ball.GetComponent<Rigidbody2D>())
    rb->SetBodyType(held ? BodyType::Kinematic : BodyType::Dynamic);
  if (auto* col = ball.GetComponent<Collider2D>()) col->SetEnabled(!held);
}

// The preview's draws: the tier shown for a draw r, one table per case of the dropper's rule.
constexpr int kVariantDraw[] = {4, 2, 8, 16, 32};
// Must stay as long as kStandardDraw: SpawnBallUI takes the range of r from that table, and
// PreviewTier uses the same r to index this one.
constexpr int kUnlockedDraw[] = {8, 16, 32};
constexpr int kStandardDraw[] = {4, 2, 8};

bool InDraw(std::span<const int> draw, int tier) {
  return std::find(draw.begin(), draw.end(), tier) != draw.end();
}
}  // namespace

void PlayerController::OnStart() { targetPos = transform().position().xy(); }

Vec3 PlayerController::SpawnPoint() const {
  const SceneObject* p = posSpawn.get();
  return p ? p->transform().position() : transform().position();
}

ObjectRef PlayerController::TemplateFor(int tier) const {
  const Tier* row = FindTier(tier);
  return row && row->Has(kDroppable) ? balls[*row] : ObjectRef{};
}

void PlayerController::InitGame() { SpawnEntities(balls[kTiers.front()], SpawnPoint()); }

bool PlayerController::IsPointerOverUIObject() const {
  const EventSystem* events = EventSystem::Current();
  if (!events) return false;
  events->RaycastAll(Pointer::Current().position(), hits_);
  return !hits_.empty();
}

// The early return skips the release as well as the movement, so a finger lifted over an interface
// element drops nothing.
void PlayerController::OnFrame() {
  if (GameController::Instance().isPlay || IsPointerOverUIObject()) return;
  const Pointer& pointer = Pointer::Current();
  if (pointer.held()) {
    if (const Camera* cam = Camera::Main()) {
      const Vec3 world = cam->ScreenToWorldPoint({pointer.position().x, pointer.position().y, 0});
      targetPos = {world.x, transform().position().y};
    }
    Vec3 p = transform().position();
    // The limit is a squared distance: the dropper rests once it is within 0.00001 units of the
    // target. At speed 6, a frame of 1/60 s allows a step of 0.1 units.
    if ((Vec2{p.x, p.y} - targetPos).SqrMagnitude() >= 1e-10f)
      p = MoveTowards({p.x, p.y, 0}, {targetPos.x, targetPos.y, 0}, speed * Time::deltaTime());
    p.x = Clamp(p.x, -kClampX, kClampX);
    transform().SetPosition(p);
  }
  if (pointer.upThisFrame() && ballSpawn) FallBall();
}

// The old ballSpawn is overwritten, not destroyed, so callers must have released or removed that
// ball first. With an empty template nothing changes.
void PlayerController::SpawnEntities(const ObjectRef& ball, Vec3 at) {
  const SceneObject* tmpl = ball.get();
  if (!tmpl) return;
  SceneObject& copy = engine().Instantiate(*tmpl, Vec3{at.x, at.y, 0});
  copy.SetParent(&object());
  Hold(copy, true);
  if (auto* body = copy.GetComponent<BallController>()) body->ShowLine(true);
  ballSpawn = copy.ref();
  GameController::Instance().listObject.push_back(copy.ref());
}

void PlayerController::FallBall() {
  SceneObject* ball = ballSpawn.get();
  if (!ball) return;
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->hit);
  GameController& game = GameController::Instance();
  auto* body = ball->GetComponent<BallController>();
  if (body) body->ShowLine(false);
  ball->SetParent(&game.object());
  if (body) body->isFall = true;
  Hold(*ball, false);
  ballSpawn.Reset();
  // Placement must come before the redraw: at 0.5 s SpawnBall uses the tier the player was shown,
  // and at 0.7 s SpawnBallUI replaces it.
  Invoke(&PlayerController::SpawnBall, 0.5f);
  Invoke(&PlayerController::SpawnBallUI, 0.7f);
  game.RunChanged();
}

void PlayerController::SpawnBall() {
  const GameController& game = GameController::Instance();
  // With the unlock reached, a preview of 2 or 4 is placed as 8, while 8, 16 and 32 pass
  // unchanged.
  int tier = game.run.numberBall;
  // A preview drawn before the unlock may show a tier the wider draw has left behind.
  if (!isAbTest && game.run.achieve == kUnlockAchieve && !InDraw(kUnlockedDraw, tier))
    tier = kUnlockedDraw[0];
  SpawnEntities(TemplateFor(tier), SpawnPoint());
}

// r is not checked against the table. For r = 1 the variant and the standard draw give 2, the
// unlocked one 16.
int PlayerController::PreviewTier(bool abTest, int achieve, int r) {
  if (abTest) return kVariantDraw[r];
  return achieve == kUnlockAchieve ? kUnlockedDraw[r] : kStandardDraw[r];
}

void PlayerController::SpawnBallUI() {
  const int k = static_cast<int>(isAbTest ? std::size(kVariantDraw) : std::size(kStandardDraw));
  const int r = Random::Game().Range(0, k);
  ShowPreview(PreviewTier(isAbTest, GameController::Instance().run.achieve, r));
}

void PlayerController::ShowPreview(int tier) {
  GameController& game = GameController::Instance();
  game.OffImg();
  if (SceneObject* img = game.PreviewImage(tier).get()) img->SetActive(true);
  if (const Tier* row = FindTier(tier))
    if (Animator* a = game.PreviewAnimation(tier).get()) a->Play(std::string(row->previewState));
  // Set even when the tier has no picture, since SpawnBall depends on it.
  game.run.numberBall = tier;
}

void PlayerController::Swap(int tier) {
  if (const Tier* row = FindTier(tier); !row || !row->Has(kDroppable)) return;
  if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundFX(audio->MixClip(5));
  SpawnEffect(effectSpawn, SpawnPoint());
  if (SceneObject* held = ballSpawn.get()) {
    engine().Destroy(held);
    held->SetParent(nullptr);
  } else {
    // Between a release and the next placement the swap takes the place of the ball
    // about to be placed, so the dropper never holds two balls and the reward stands.
    CancelInvoke(&PlayerController::SpawnBall);
  }
  // Emptied first, so that a missing template leaves no reference to the ball just destroyed.
  ballSpawn.Reset();
  SpawnEntities(TemplateFor(tier), SpawnPoint());
  GameController::Instance().RunChanged();
}

void PlayerController::SpawnEffect(const ObjectRef& obj, Vec3 at) {
  const SceneObject* tmpl = obj.get();
  if (!tmpl) return;
  SceneObject& fx = engine().Instantiate(*tmpl, at);
  engine().Destroy(&fx, 1.0f);
}

}  // namespace zv
