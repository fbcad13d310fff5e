#include "game/LossMoment.h"

#include "game/BallBase.h"
#include "platform/present/SpriteRenderer.h"

namespace zv {
namespace {
// Every sprite of `o` and its subtree, the ball's picture and whatever is drawn with it.
void CollectSprites(SceneObject& o, std::vector<SpriteRenderer*>& out) {
  if (auto* s = o.GetComponent<SpriteRenderer>()) out.push_back(s);
  for (const ObjectRef& child : o.children())
    if (SceneObject* c = child.get()) CollectSprites(*c, out);
}
}  // namespace

void LossMoment::Show(SceneObject* crossed) {
  Clear();
  shown_ = true;
  if (SceneObject* d = dim.get()) {
    if (auto* s = d->GetComponent<SpriteRenderer>()) s->sortingOrder = dimOrder;
    d->SetActive(true);
  }
  if (crossed && !crossed->destroyPending()) Mark(*crossed);
}

void LossMoment::Mark(SceneObject& ball) {
  marked_ = ball.ref();
  std::vector<SpriteRenderer*> sprites;
  CollectSprites(ball, sprites);
  // Lifted as a group, so the ball's own layers keep their order above the ring.
  for (SpriteRenderer* s : sprites) {
    lifted_.push_back({Ref<SpriteRenderer>(s), s->sortingOrder});
    s->sortingOrder += dimOrder + 2;
  }
  const SceneObject* tmpl = ring.get();
  if (!tmpl) return;
  SceneObject& copy = engine().Instantiate(*tmpl, &ball);
  if (auto* s = copy.GetComponent<SpriteRenderer>()) {
    const Tier* tier = BallBase::TierOf(ball);
    s->radius = (tier ? tier->radius : 0.5f) + ringWidth;
    s->sortingOrder = dimOrder + 1;
  }
  ringCopy_ = copy.ref();
}

void LossMoment::Clear() {
  shown_ = false;
  if (SceneObject* d = dim.get()) d->SetActive(false);
  for (const Lifted& l : lifted_)
    if (SpriteRenderer* s = l.sprite.get()) s->sortingOrder = l.order;
  lifted_.clear();
  engine().Destroy(ringCopy_);
  ringCopy_ = {};
  marked_ = {};
}

}  // namespace zv
