// Resumable routines on C++20 coroutines. A routine is a member function returning
// Routine that waits with `co_await Seconds(s)` (scaled time) or `co_await NextFrame()`.
// Start it with Component::StartRoutine; the engine steps it once per frame.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace zv {

struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame } kind = Kind::None;
  double until = 0;             // scaled time at which a Seconds wait ends
  std::int64_t afterFrame = 0;  // never resumes in the frame it suspended in
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine frame to the engine.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

double RoutineSceneTime();  // scaled time of the current engine
std::int64_t RoutineFrameCount();

// Waits `seconds` of scaled game time; stands still while the time scale is 0.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Seconds, RoutineSceneTime() + seconds, RoutineFrameCount()};
  }
  void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, RoutineFrameCount()};
  }
  void await_resume() const noexcept {}
};

}  // namespace zv
