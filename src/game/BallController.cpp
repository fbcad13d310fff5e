/*
 * Gives a ball its guide line, its one contact kick and its float-then-fall gravity, skipping a
 * body or line the ball lacks.
 */
#include "game/BallController.h"

#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/present/LineRenderer.h"

namespace zv {

void BallController::OnFrame() {
  LineRenderer* l = line.get();
  // A hidden line is not drawn, and only a fresh copy's is shown again: the pile's balls skip this.
  if (!isLine || !l || !l->shown()) return;
  const Vec3 p = transform().position();
  l->SetPosition(0, p);
  // The end sits at the mirrored height less 3: a ball at y = 4 gets a line down to -7.
  l->SetPosition(1, {p.x, -(p.y + 3), 0});
}

Vec2 BallController::KickFor(int degrees) { return Rotate({0, 1}, static_cast<float>(degrees)) * kKick; }

void BallController::OnContact(const Contact& contact) {
  if (isAddForce) return;
  const SceneObject* other = contact.other.get();
  if (other && other->tag() == "Ball")
    if (Rigidbody2D* body = rb.get()) body->AddImpulse(KickFor(Random::Game().Range(-45, 45)));
  // Set by a contact with anything, so a ball that touches a wall first is never kicked.
  isAddForce = true;
}

// The negative scale makes the ball rise for a second, until OffFall sets 3.
void BallController::AcFall() {
  if (!isFall) return;
  if (Rigidbody2D* body = rb.get()) body->SetGravityScale(-0.5f);
  Invoke(&BallController::OffFall, 1.0f);
}

void BallController::OffFall() {
  if (Rigidbody2D* body = rb.get()) body->SetGravityScale(3);
}

void BallController::ShowLine(bool shown) {
  if (LineRenderer* l = line.get()) l->SetEnabled(shown);
}

}  // namespace zv
