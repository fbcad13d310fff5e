/*
 * Passes a component's requests on to the engine that owns its object, which keeps the delayed
 * calls, routines and shown state. Nearly all of it goes through object_, which is null until the
 * component is attached, so a constructor must not call these. The two routine functions at the
 * end have no component to go by and ask the current engine instead.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"

namespace zv {

ObjectRef Component::objectRef() const { return object_->ref(); }
Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return *object_->engine_; }
const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation or while dying only the flag changes; RunCreation reads it later to decide on
  // the first show.
  if (!created_ || dying_) return;
  const bool shown = enabled && object_->activeInHierarchy();
  if (shown != shown_) object_->engine_->ComponentShownChanged(*this, shown);
}

void Component::ScheduleCall(std::uint64_t key, void (*thunk)(Component&, const void*), const void* method,
                             std::size_t size, float seconds) {
  object_->engine_->ScheduleCall(*this, key, thunk, method, size, seconds);
}
void Component::CancelCall(std::uint64_t key) { object_->engine_->CancelCalls(*this, key, false); }
bool Component::HasCall(std::uint64_t key) const { return object_->engine_->HasCall(*this, key); }
float Component::CallRemaining(std::uint64_t key) const {
  return object_->engine_->CallRemaining(*this, key);
}
// Key 0 is not matched here, since the last argument selects all of this component's calls.
void Component::CancelInvoke() { object_->engine_->CancelCalls(*this, 0, true); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return object_->engine_->StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { object_->engine_->StopRoutine(handle); }
void Component::StopAllRoutines() { object_->engine_->StopRoutines(*this); }

double RoutineSceneTime() { return Engine::Current().time(); }
std::int64_t RoutineFrameCount() { return Engine::Current().frameCount(); }

}  // namespace zv
