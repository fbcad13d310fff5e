// The engine: owns every scene object, the scenes, time, the random generator,
// delayed calls, routines and the systems (physics, input, services) plugged into it.
//
// Frame order, the same in every backend (Step):
//   1. systems' BeginFrame (input edges are latched here)
//   2. start hooks of components shown since the last frame
//   3. fixed steps on scaled time (each system's FixedStep: physics, then its reports)
//   4. frame hooks
//   5. due delayed calls (and delayed destruction requests)
//   6. routines
//   7. end of frame: pending destruction, then a requested scene load
//   8. systems' EndFrame
// The backend renders after Step returns.
//
// One engine is current per process: the most recently constructed of those alive, so that
// engines may end in any order; game code reaches it through Engine::Current() and the
// static facades (Time, Random::Game, Clock).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace zv {

// A subsystem plugged into the frame loop (physics, input, services). Owned by the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}             // before start hooks (input sampling)
  virtual void FixedStep(float /*dt*/) {}  // once per fixed step, in registration order
  virtual void EndFrame() {}               // after destruction and scene loads
  // True while something outside the game covers it (a full-screen ad): the game's scaled
  // time, and with it physics, delayed calls and timed routines, stands still. Asked at the
  // start of every frame, on the main thread.
  virtual bool HoldsGameTime() const { return false; }
  // After Engine::Clear has destroyed every object.
  virtual void OnClear() {}
};

struct EngineConfig {
  std::uint64_t seed = 1;
  float fixedDeltaTime = 0.02f;
  // Longest stretch of scaled time the fixed steps catch up on in one frame.
  float maximumDeltaTime = 1.0f / 3.0f;
  ApplicationFacts app;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; aborts with a message when none exists.
  static Engine& Current();
  static Engine* TryCurrent();

  // ---- objects ----
  // Creates an empty, active root object in the loaded scene.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Creates a template: scene data to be copied with Instantiate; it never runs.
  SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
  // Copies `original` with its subtree and components (scene values included). Handles
  // inside the copied tree are redirected to the copy. The copy is active unless
  // the original is an inactive non-template.
  SceneObject& Instantiate(const SceneObject& original, Vec3 position, float rotation = 0,
                           SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Destroys the object and its subtree at the end of this frame (or after `delay`
  // seconds of scaled time, then at the end of that frame).
  void Destroy(SceneObject* object, float delay = 0);
  void Destroy(const ObjectRef& object, float delay = 0) { Destroy(object.get(), delay); }
  // Removes one component at the end of this frame.
  void DestroyComponent(Component* component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void MarkSurvive(SceneObject& object);

  SceneObject* Resolve(ObjectId id) const;
  // Looks an object up by path ("A/B/C" from a scene root, or "*/B/C": the first
  // active object anywhere whose trailing names are B/C).
  SceneObject* Find(std::string_view path) const;
  // First active, enabled component of class T in the loaded scenes, in hierarchy order.
  template <class T>
  T* FindFirst() const;
  // Every live object in hierarchy order (roots of the loaded scene, then survivors).
  void ForEachObject(const std::function<void(SceneObject&)>& visit) const;
  std::size_t liveObjectCount() const { return liveObjects_; }

  // ---- scenes ----
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  // Loads the named scene: at once outside a frame, at the end of the frame inside one.
  // An unknown name logs an error line and keeps the current scene.
  bool LoadScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

  // ---- frame loop ----
  // Runs one frame of `unscaledDt` seconds (see the frame order above).
  void Step(double unscaledDt);
  bool inFrame() const { return inFrame_; }
  // Destroys every object and shuts systems down; the engine stays usable after it.
  void Clear();
  // Calls OnAppPaused / OnAppQuit of every live component of a non-template
  // object, in hierarchy order. Main thread, outside a frame or between its steps.
  void RaiseApplicationPause(bool paused);
  void RaiseApplicationQuit();

  // ---- time (seconds) ----
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return inFixedStep_ ? config_.fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return config_.fixedDeltaTime; }
  float timeScale() const { return timeScale_; }
  // Whether a system holds the game's time now (see EngineSystem::HoldsGameTime). A frame
  // that starts held gets a scaled delta of 0, whatever the time scale; unscaled time runs on.
  bool GameTimeHeld() const;
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::int64_t frameCount() const { return frameCount_; }
  std::int64_t fixedStepCount() const { return fixedSteps_; }

  Random& random() { return random_; }
  DeviceClock& clock() { return clock_; }
  Application& application() { return application_; }
  const EngineConfig& config() const { return config_; }

  // ---- systems ----
  // The engine's system of type S, created on first use.
  template <class S>
  S& System();
  template <class S>
  S* FindSystem() const;

  // ---- used by Component ----
  void ScheduleCall(Component& owner, std::uint64_t key, void (*thunk)(Component&, const void*),
                    const void* method, std::size_t size, float seconds);
  void CancelCalls(const Component& owner, std::uint64_t key, bool all);
  bool HasCall(const Component& owner, std::uint64_t key) const;
  float CallRemaining(const Component& owner, std::uint64_t key) const;
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Component& owner);
  std::size_t routineCount() const { return routines_.size(); }

  // ---- used by SceneObject ----
  void ComponentAttached(Component& component);
  void ComponentShownChanged(Component& component, bool shown);
  void RemoveFromParent(SceneObject& object);
  void AddRoot(SceneObject& object);

 private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  struct DelayedCall {
    double due;
    std::uint64_t seq;
    ObjectRef owner;
    std::uint32_t slot;
    std::uint64_t key;
    void (*thunk)(Component&, const void*);
    alignas(std::max_align_t) unsigned char method[Component::kMethodBytes];
    bool cancelled = false;
    bool operator>(const DelayedCall& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct DelayedDestroy {
    double due;
    std::uint64_t seq;
    ObjectRef target;
    bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct RoutineEntry {
    std::uint64_t id;
    ObjectRef owner;
    std::uint32_t slot;
    Routine::Handle handle;
    bool stopped = false;
  };

  SceneObject& NewObject(std::string name, SceneObject* parent, bool isTemplate);
  SceneObject& InstantiateAt(const SceneObject& original, SceneObject* parent, const Vec3* position,
                             float rotation);
  SceneObject& CopyTree(const SceneObject& original, SceneObject* parent,
                        std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map,
                        std::vector<Component*>& created);
  void RunCreation(const std::vector<Component*>& components);
  void RunStarts();
  void RunFixedSteps();
  void RunFrameHooks();
  void RunDelayedCalls();
  void RunRoutines();
  void FlushDestruction();
  void ForEachLiveComponent(const std::function<void(Component&)>& visit);
  void DestroyNow(SceneObject& object);
  void FreeObject(SceneObject& object);
  void LoadSceneNow(const std::string& name);
  void UnloadScene();

  EngineConfig config_;
  std::uint32_t engineId_;
  Random random_;
  DeviceClock clock_;
  Application application_;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::uint64_t serialSeq_ = 0;
  // roots_[0] holds the survivors; roots_[1] the loaded scene.
  std::vector<ObjectRef> roots_[2];

  std::map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  bool building_ = false;
  bool loading_ = false;
  std::vector<Component*> buildCreated_;

  bool inFrame_ = false;
  bool inFixedStep_ = false;
  double time_ = 0, unscaledTime_ = 0, fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  std::int64_t frameCount_ = 0, fixedSteps_ = 0;

  std::vector<ObjectRef> pendingStartObjects_;
  std::vector<std::uint32_t> pendingStartSlots_;
  std::vector<Component*> frameList_;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<std::pair<ObjectRef, std::uint32_t>> pendingComponentDestroy_;
  std::vector<DelayedCall> calls_;  // a min-heap on (due, seq); cancelled entries have key 0
  std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroys_;
  std::uint64_t callSeq_ = 0;
  std::vector<RoutineEntry> routines_;
  std::uint64_t routineSeq_ = 0;

  // Keyed by kSystemTypeKey<S>'s address: found by a pointer comparison where type_info's
  // may compare names (FindSystem is asked many times a frame).
  std::vector<std::pair<const void*, std::unique_ptr<EngineSystem>>> systems_;
};

// One address per system type, the key of the engine's systems.
template <class S>
inline constexpr char kSystemTypeKey = 0;

template <class T>
T* Engine::FindFirst() const {
  T* found = nullptr;
  ForEachObject([&](SceneObject& o) {
    if (found || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (c && c->enabled())
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return;
        }
  });
  return found;
}

template <class S>
S& Engine::System() {
  if (S* s = FindSystem<S>()) return *s;
  systems_.emplace_back(&kSystemTypeKey<S>, std::make_unique<S>(*this));
  return static_cast<S&>(*systems_.back().second);
}

template <class S>
S* Engine::FindSystem() const {
  for (const auto& [type, system] : systems_)
    if (type == &kSystemTypeKey<S>) return static_cast<S*>(system.get());
  return nullptr;
}

// Scaled and unscaled time of the current engine, for game code.
struct Time {
  static float deltaTime() { return Engine::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static double time() { return Engine::Current().time(); }
  static double unscaledTime() { return Engine::Current().unscaledTime(); }
  static float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
  static std::int64_t frameCount() { return Engine::Current().frameCount(); }
};

}  // namespace zv
