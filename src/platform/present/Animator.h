// An animation player: named states that pose its object's transform over time. It plays
// one state at a time, on scaled game time times `speed`. A state that does not loop holds
// its last pose when it ends. Each time the player is shown (its object activated or the
// component enabled) it starts its default state, if it has one. Under reduced motion a
// decorative state holds the object at its initial pose.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/present/AnimationState.h"

namespace zv {

class Animator : public Component {
 public:
  Animator() = default;
  // Copies the scene values and states; the copy starts in no state until shown or played.
  Animator(const Animator& other)
      : Component(other), speed(other.speed), defaultState(other.defaultState), states_(other.states_) {}

  // Scene values. Playback speed factor (0 freezes, below 0 counts as 0).
  float speed = 1;
  // State played when shown; empty: none.
  std::string defaultState;

  // Adds a state, or replaces the one of the same name.
  void AddState(AnimationState state);
  bool HasState(const std::string& name) const { return Find(name) >= 0; }

  // Plays the named state from its start, posing the object at once. An unknown name writes
  // an error line and changes nothing.
  void Play(const std::string& name);
  // Returns the object to its initial pose on every channel any state drives, and stands at
  // the start of the default state (or in no state).
  void Rebind();

  // The state playing, or "" when none.
  const std::string& currentState() const;
  // Passes since the state started (0..1 over the first pass; not clamped).
  float normalizedTime() const;
  // The pose the object had when the player was created.
  const AnimationPose& initialPose() const { return initial_; }

  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;
  void OnFrame() override;

 private:
  int Find(const std::string& name) const;
  void Start(int state);
  void Apply();

  std::vector<AnimationState> states_;
  AnimationPose initial_;
  int current_ = -1;
  float elapsed_ = 0;  // seconds into the current state, at speed
};

}  // namespace zv
