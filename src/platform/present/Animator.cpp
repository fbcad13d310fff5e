// State playback of the animation player.
#include "platform/present/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/present/Motion.h"

namespace zv {
namespace {
// Plays one named state at a time by sampling its pose function and writing the result to the
// object's transform. OnCreate captures the initial pose that samples build on, so it must run
// before playback. Play selects a state and poses the object at once; OnFrame then advances the
// time and poses it again. A `current_` of -1 means nothing is playing.
constexpr float kShortestLength = 1e-4f;
}

void Animator::AddState(AnimationState state) {
  if (const int i = Find(state.name); i >= 0) {
    // Replacing in place keeps the indices stable, so `current_` still refers to the same name and
    // a playing state carries on with its elapsed time.
    states_[static_cast<std::size_t>(i)] = std::move(state);
  } else {
    states_.push_back(std::move(state));
  }
}

int Animator::Find(const std::string& name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Start(int state) {
  current_ = state;
  elapsed_ = 0;
}

void Animator::Play(const std::string& name) {
  const int i = Find(name);
  if (i < 0) {
    Log::Error("Animator: no state named \"" + name + "\" on " + object().path());
    return;
  }
  Start(i);
  Apply();
}

void Animator::Rebind() {
  unsigned channels = 0;
  // Only channels named by some state are reset, which leaves the others to physics or game code.
  for (const AnimationState& s : states_) channels |= s.channels;
  Transform& t = transform();
  if (channels & AnimationState::kPosition) t.SetLocalPosition(initial_.position);
  if (channels & AnimationState::kRotation) t.SetLocalRotation(initial_.rotation);
  if (channels & AnimationState::kScale) t.SetLocalScale(initial_.scale);
  current_ = -1;
  elapsed_ = 0;
  // Unlike Play, this logs nothing for an unknown name and leaves the first sample to the next
  // OnFrame.
  if (const int i = defaultState.empty() ? -1 : Find(defaultState); i >= 0) Start(i);
}

const std::string& Animator::currentState() const {
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : kNone;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0;
  return elapsed_ / std::max(states_[static_cast<std::size_t>(current_)].length, kShortestLength);
}

void Animator::Apply() {
  if (current_ < 0) return;
  const AnimationState& s = states_[static_cast<std::size_t>(current_)];
  if (!s.sample) return;
  float t = normalizedTime();
  // At 2.25 passes a loop samples 0.25, while a one-shot state stays at 1 and holds its end pose.
  t = s.loop ? t - std::floor(t) : std::min(t, 1.0f);
  const AnimationPose pose =
      s.decorative && Motion::Reduced(Engine::Current()) ? initial_ : s.sample(t, initial_);
  Transform& tr = transform();
  if (s.channels & AnimationState::kPosition) tr.SetLocalPosition(pose.position);
  if (s.channels & AnimationState::kRotation) tr.SetLocalRotation(pose.rotation);
  if (s.channels & AnimationState::kScale) tr.SetLocalScale(pose.scale);
}

void Animator::OnCreate() {
  const Transform& t = transform();
  initial_ = {t.localPosition(), t.localRotation(), t.localScale()};
}

void Animator::OnShow() {
  if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnHide() { current_ = -1; }

void Animator::OnFrame() {
  if (current_ < 0) return;
  // A negative speed counts as 0, so it pauses playback.
  elapsed_ += Engine::Current().deltaTime() * std::max(speed, 0.0f);
  Apply();
}

}  // namespace zv
