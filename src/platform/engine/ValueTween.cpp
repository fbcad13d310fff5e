// The tween routine and the per-owner records that let a new tween stop the old one.
#include "platform/engine/ValueTween.h"

#include <algorithm>

namespace zv {

bool ValueTween::Tween(Component& owner, float from, float to, float duration, float delay,
                       StepCallback onStep, CompleteCallback onComplete) {
  // Records of destroyed owners would otherwise pile up for the life of the engine.
  std::erase_if(records_, [](const Record& r) { return !r.object; });
  if (Record* old = Find(owner)) {
    engine_.StopRoutine(old->routine);
    const std::uint64_t oldId = old->id;
    Forget(oldId);
  }
  const std::uint64_t id = ++nextId_;
  const RoutineHandle routine = owner.StartRoutine(
      Run(engine_, id, from, to, duration, delay, std::move(onStep), std::move(onComplete)));
  if (!routine) return false;
  records_.push_back({owner.objectRef(), owner.slotIndex(), id, routine});
  return true;
}

Routine ValueTween::Run(Engine& engine, std::uint64_t id, float from, float to, float duration, float delay,
                        StepCallback onStep, CompleteCallback onComplete) {
  co_await Seconds(delay);
  float elapsed = 0;
  while (elapsed < duration) {
    if (onStep) onStep(from + (to - from) * (elapsed / duration));
    co_await NextFrame();
    elapsed += engine.deltaTime();
  }
  if (onStep) onStep(to);
  if (onComplete) onComplete();
  // Only this tween's own record: the completion may have started the owner's next tween.
  if (auto* self = engine.FindSystem<ValueTween>()) self->Forget(id);
}

bool ValueTween::IsTweening(const Component& owner) const {
  return std::any_of(records_.begin(), records_.end(), [&](const Record& r) {
    return r.slot == owner.slotIndex() && r.object == owner.objectRef();
  });
}

void ValueTween::Stop(const Component& owner) {
  if (Record* r = Find(owner)) {
    engine_.StopRoutine(r->routine);
    const std::uint64_t id = r->id;
    Forget(id);
  }
}

ValueTween::Record* ValueTween::Find(const Component& owner) {
  for (Record& r : records_)
    if (r.slot == owner.slotIndex() && r.object == owner.objectRef()) return &r;
  return nullptr;
}

void ValueTween::Forget(std::uint64_t id) {
  std::erase_if(records_, [id](const Record& r) { return r.id == id; });
}

}  // namespace zv
