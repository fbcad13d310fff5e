// The value tween: animates one float from `from` to `to` over a duration, as a resumable
// routine of an owner component, calling a step callback each frame and an optional
// completion callback at the end. The interface animations of the rank board are built on it.
//
// The rules callers rely on:
//   - one recorded tween per owner: starting a tween on an owner stops the owner's recorded
//     one first, and the stopped tween's completion never runs;
//   - the delay is always waited, even 0, so the first step comes on a later frame than the call;
//   - then once per frame, with elapsed starting at 0 and growing by the frame's scaled time:
//     while elapsed < duration the step gets from + (to − from) · elapsed / duration (linear,
//     so the first step is exactly `from`); once elapsed reaches the duration the step gets
//     exactly `to`, the completion runs and the owner's record is removed;
//   - like any routine of the owner, the tween stops (without completion) when the owner is
//     hidden or destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace zv {

class ValueTween final : public EngineSystem {
 public:
  using StepCallback = std::function<void(float value)>;
  using CompleteCallback = std::function<void()>;

  explicit ValueTween(Engine& engine) : engine_(engine) {}

  // The engine's tween facility, created on first use.
  static ValueTween& Of(Engine& engine) { return engine.System<ValueTween>(); }

  // Starts a tween on `owner` (seconds of scaled time; a duration of 0 or less steps straight
  // to `to`). `owner` must be shown: a hidden owner starts nothing (the engine logs it), though
  // its recorded tween is still stopped. Main thread; may be called from a step or completion
  // callback, including one of the owner's own tween. Returns whether the tween started.
  bool Tween(Component& owner, float from, float to, float duration, float delay, StepCallback onStep,
             CompleteCallback onComplete = {});

  // Whether `owner` has a record: a tween started and neither completed, replaced nor stopped
  // here. A tween stopped by hiding its owner keeps its record until the owner's next tween.
  bool IsTweening(const Component& owner) const;
  // Stops the owner's recorded tween, without its completion.
  void Stop(const Component& owner);

  void OnClear() override { records_.clear(); }

 private:
  struct Record {
    ObjectRef object;
    std::uint32_t slot = 0;
    std::uint64_t id = 0;
    RoutineHandle routine;
  };

  static Routine Run(Engine& engine, std::uint64_t id, float from, float to, float duration, float delay,
                     StepCallback onStep, CompleteCallback onComplete);
  Record* Find(const Component& owner);
  void Forget(std::uint64_t id);

  Engine& engine_;
  std::vector<Record> records_;
  std::uint64_t nextId_ = 0;
};

// The current engine's tween facility: Tween(owner, from, to, duration, delay, onStep, onComplete).
inline bool Tween(Component& owner, float from, float to, float duration, float delay,
                  ValueTween::StepCallback onStep, ValueTween::CompleteCallback onComplete = {}) {
  return ValueTween::Of(Engine::Current())
      .Tween(owner, from, to, duration, delay, std::move(onStep), std::move(onComplete));
}

}  // namespace zv
