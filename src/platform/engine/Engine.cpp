/*
 * Runs the object tree, the component lifecycle and the frame loop. Objects sit in reusable slots
 * and are reached by ids that carry a generation, so a handle to a freed object resolves to null.
 * Step takes a frame through starts, fixed steps, frame hooks, delayed calls, routines and
 * destruction, and then loads a scene asked for meanwhile. Destroy only queues, and
 * FlushDestruction frees after the hooks have run, which keeps the raw component pointers used by
 * the loops valid during a frame.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/Log.h"

namespace zv {
namespace {
// The engines alive, oldest first; the last is the current one (see Engine.h).
std::vector<Engine*>& LiveEngines() {
  // Built on first use, so an engine made during static initialisation already finds the list.
  static std::vector<Engine*> engines;
  return engines;
}
std::atomic<std::uint32_t> gEngineIds{0};
// Tolerance for comparing accumulated times, so that nominal delays land on the frame they name.
constexpr double kTimeEpsilon = 1e-6;

// The parts are views into `path`, which must outlive them. Empty parts are kept: "a//b" gives
// "a", "", "b", and an empty path gives one empty part, so the result always has a back().
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = path.find('/', start);
    parts.push_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), engineId_(++gEngineIds), random_(config_.seed), application_(config_.app) {
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  // Runs while the systems and this engine's entry in the live list still exist, because the
  // destruction hooks may use both. The systems then go last created first.
  Clear();
  while (!systems_.empty()) systems_.pop_back();
  std::erase(LiveEngines(), this);
}

// Ends the program when no engine is alive, as a reference cannot say "none"; TryCurrent is for
// callers that can do without one.
Engine& Engine::Current() {
  Engine* current = TryCurrent();
  if (!current) {
    std::fprintf(stderr, "fatal: no engine exists\n");
    std::abort();
  }
  return *current;
}

Engine* Engine::TryCurrent() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

// ---------------------------------------------------------------- objects

SceneObject& Engine::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    // FreeObject raised this slot's generation, so ids of the former occupant do not match the new
    // object.
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  const ObjectId id{index, slot.generation, engineId_};
  // Held by pointer, so the object's address stays the same when slots_ grows.
  slot.object.reset(new SceneObject(*this, id, std::move(name)));
  SceneObject& o = *slot.object;
  o.serial_ = ++serialSeq_;
  ++liveObjects_;
  // Being a template passes down to children. It must be settled before the next line, since a
  // template is never active in hierarchy and so never shown.
  o.template_ = isTemplate || (parent && parent->template_);
  o.activeInHierarchy_ = !o.template_ && (!parent || parent->activeInHierarchy_);
  if (parent) {
    o.parent_ = parent->ref();
    o.scene_ = parent->scene_;
    parent->children_.push_back(o.ref());
  } else {
    AddRoot(o);
  }
  return o;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& Engine::CreateTemplate(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, true);
}

// Null for another engine's id, an index out of range or an old generation. If slot 4 is freed at
// generation 1 it moves on to 2, and the id with generation 1 stays dead even after the slot is
// reused.
SceneObject* Engine::Resolve(ObjectId id) const {
  if (id.engine != engineId_ || id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

// List 0 holds the roots that outlive a scene change, list 1 those of the loaded scene, which
// UnloadScene destroys.
void Engine::AddRoot(SceneObject& object) {
  object.scene_ = object.survives_ ? 0 : 1;
  roots_[object.scene_].push_back(object.ref());
}

// Afterwards the object is in no list, so the caller must add it again or destroy it. A root is
// looked for in both lists; not being found in one is fine.
void Engine::RemoveFromParent(SceneObject& object) {
  auto drop = [&](std::vector<ObjectRef>& list) {
    auto it = std::find(list.begin(), list.end(), object.ref());
    if (it != list.end()) list.erase(it);
  };
  if (SceneObject* p = object.parent()) {
    drop(p->children_);
  } else {
    drop(roots_[0]);
    drop(roots_[1]);
  }
  object.parent_.Reset();
}

// Survival belongs to whole trees: marking a child moves its topmost ancestor and everything under
// it.
void Engine::MarkSurvive(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->survives_) return;
  RemoveFromParent(*root);
  // Set before AddRoot, which picks the list by this flag.
  root->survives_ = true;
  AddRoot(*root);
}

// Runs no lifecycle hooks itself: the new components are returned in `created`, so the caller can
// place the copy before creation.
SceneObject& Engine::CopyTree(const SceneObject& original, SceneObject* parent,
                              std::unordered_map<ObjectId, ObjectId, ObjectIdHash>& map,
                              std::vector<Component*>& created) {
  // Pass 1: the objects, so that every handle into the tree has a target in the copy.
  std::vector<std::pair<const SceneObject*, SceneObject*>> pairs;
  std::function<SceneObject&(const SceneObject&, SceneObject*)> copyObjects =
      [&](const SceneObject& from, SceneObject* under) -> SceneObject& {
    // The copy is a template only if its new parent is one, whatever the original was. This is how
    // a template becomes a live object.
    SceneObject& to = NewObject(from.name_, under, under && under->template_);
    to.tag_ = from.tag_;
    to.activeSelf_ = from.activeSelf_;
    // NewObject did not know activeSelf_, so the value is worked out again. Parents are done
    // before their children, so an inactive parent makes its whole subtree inactive.
    to.activeInHierarchy_ = !to.template_ && to.activeSelf_ && (!under || under->activeInHierarchy_);
    to.transform_.SetLocalPosition(from.transform_.localPosition());
    to.transform_.SetLocalRotation(from.transform_.localRotation());
    to.transform_.SetLocalScale(from.transform_.localScale());
    map[from.id_] = to.id_;
    pairs.emplace_back(&from, &to);
    for (const ObjectRef& child : from.children_)
      if (const SceneObject* c = child.get()) copyObjects(*c, &to);
    return to;
  };
  SceneObject& root = copyObjects(original, parent);
  // Pass 2: the components, copy-constructed with handles redirected into the copy.
  CloneScope scope(map);
  for (auto [from, to] : pairs) {
    for (std::size_t i = 0; i < from->components_.size(); ++i) {
      const Component* c = from->components_[i].get();
      if (!c || c->dying_) {
        // Gaps are copied as gaps, so each component keeps its slot index in the copy.
        to->components_.push_back(nullptr);
        to->cloners_.push_back(nullptr);
        continue;
      }
      // Component's copy constructor takes over only enabled_, so created_, shown_ and started_
      // begin as false and the copy goes through its own lifecycle.
      std::unique_ptr<Component> copy = from->cloners_[i](*c);
      copy->object_ = to;
      copy->slot_ = static_cast<std::uint32_t>(i);
      created.push_back(copy.get());
      to->components_.push_back(std::move(copy));
      to->cloners_.push_back(from->cloners_[i]);
    }
    to->lookups_.clear();
  }
  return root;
}

// With no position given, the copy keeps the original's local transform under the new parent.
SceneObject& Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
  return InstantiateAt(original, parent, nullptr, 0);
}

SceneObject& Engine::Instantiate(const SceneObject& original, Vec3 position, float rotation,
                                 SceneObject* parent) {
  return InstantiateAt(original, parent, &position, rotation);
}

SceneObject& Engine::InstantiateAt(const SceneObject& original, SceneObject* parent, const Vec3* position,
                                   float rotation) {
  std::unordered_map<ObjectId, ObjectId, ObjectIdHash> map;
  std::vector<Component*> created;
  SceneObject& copy = CopyTree(original, parent, map, created);
  if (position) {
    // Placed before any creation hook runs, so bodies are born where the copy stands.
    copy.transform_.SetPosition(*position);
    copy.transform_.SetRotation(rotation);
  }
  if (!copy.template_) {
    if (building_) {
      // During a scene build the hooks wait until LoadSceneNow has the whole scene, so OnCreate
      // can find objects built later.
      buildCreated_.insert(buildCreated_.end(), created.begin(), created.end());
    } else {
      RunCreation(created);
    }
  }
  return copy;
}

// Outside a scene build, OnCreate and the first OnShow run before this returns. A template's
// components get neither.
void Engine::ComponentAttached(Component& component) {
  if (component.object_->template_) return;
  if (building_) {
    buildCreated_.push_back(&component);
  } else {
    RunCreation({&component});
  }
}

// Each component gets OnCreate and, if visible, OnShow before the next one's OnCreate, so a hook
// cannot count on later components in the list being created.
void Engine::RunCreation(const std::vector<Component*>& components) {
  // Collect handles first: a creation hook may destroy (end of frame) but never free.
  for (Component* c : components) {
    if (c->dying_ || c->created_) continue;
    // Set before the hook, so a SetEnabled inside OnCreate takes effect at once.
    c->created_ = true;
    c->OnCreate();
    // Checked after OnCreate because the hook may have disabled, hidden or already shown the
    // component; shown_ prevents a second OnShow.
    if (!c->dying_ && c->enabled_ && c->object_->activeInHierarchy_ && !c->shown_)
      ComponentShownChanged(*c, true);
  }
}

void Engine::ComponentShownChanged(Component& c, bool shown) {
  // Changed before the hooks, so a SetEnabled inside them compares with the new state.
  c.shown_ = shown;
  if (shown) {
    if (!c.started_ && !c.startQueued_) {
      // Hiding and showing again before the next RunStarts must not queue the component twice.
      c.startQueued_ = true;
      pendingStartObjects_.push_back(c.objectRef());
      pendingStartSlots_.push_back(c.slot_);
    }
    c.OnShow();
  } else {
    // Only routines end on hiding; delayed calls stay in the queue and still run.
    StopRoutines(c);
    c.OnHide();
  }
}

// Queues the object and leaves it resolvable until the next FlushDestruction. A null object is
// ignored. With a delay of 0.5 at time 2.0 the request waits until 2.5 and is picked up by
// RunDelayedCalls.
void Engine::Destroy(SceneObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    delayedDestroys_.push({time_ + delay, callSeq_++, object->ref()});
    return;
  }
  // A second request for the same object is dropped here.
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  pendingDestroy_.push_back(object->ref());
}

// Queued by object and slot rather than by pointer, as the object may be freed first. Duplicates
// are harmless: FlushDestruction skips a component that is already dying.
void Engine::DestroyComponent(Component* component) {
  if (!component || component->dying_) return;
  pendingComponentDestroy_.emplace_back(component->objectRef(), component->slot_);
}

// ---------------------------------------------------------------- lookup

void Engine::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
  // Visits parents before children. It walks the live child lists, so `visit` must not add or
  // remove objects.
  std::function<void(const ObjectRef&)> walk = [&](const ObjectRef& r) {
    SceneObject* o = r.get();
    if (!o) return;
    visit(*o);
    for (const ObjectRef& c : o->children_) walk(c);
  };
  for (int scene : {1, 0})
    for (const ObjectRef& r : roots_[scene]) walk(r);
}

SceneObject* Engine::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (path.starts_with("*/")) {
    const std::vector<std::string_view> names = SplitPath(path.substr(2));
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
      if (found || !o.activeInHierarchy() || o.name() != names.back()) return;
      const SceneObject* up = o.parent();
      for (std::size_t i = names.size() - 1; i-- > 0; up = up->parent())
        if (!up || up->name() != names[i]) return;
      found = &o;
    });
    return found;
  }
  const std::vector<std::string_view> names = SplitPath(path);
  for (int scene : {1, 0})
    for (const ObjectRef& r : roots_[scene]) {
      SceneObject* o = r.get();
      if (!o || o->name() != names[0]) continue;
      // "A/B/C" starts at root A and steps to B, then C. If a step fails, the next root of the
      // same name is tried.
      for (std::size_t i = 1; o && i < names.size(); ++i) o = o->FindChild(names[i]);
      if (o) return o;
    }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a name again replaces its builder.
  scenes_[std::move(name)] = std::move(builder);
}

// True means the request was accepted, not that the scene is loaded: during a frame or another
// load it has to wait.
bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered");
    return false;
  }
  if (inFrame_ || loading_) {
    // There is room for one waiting scene, so a later request replaces an earlier one.
    pendingScene_ = name;
  } else {
    LoadSceneNow(name);
  }
  return true;
}

void Engine::UnloadScene() {
  for (const ObjectRef& r : std::vector<ObjectRef>(roots_[1])) Destroy(r.get());
  // Flushed at once, so the next scene is built after the old one's objects are gone.
  FlushDestruction();
}

void Engine::LoadSceneNow(const std::string& name) {
  // Makes a LoadScene called by the builder or a hook wait instead of nesting inside this load.
  loading_ = true;
  UnloadScene();
  sceneName_ = name;
  building_ = true;
  buildCreated_.clear();
  scenes_.at(name)(*this);
  building_ = false;
  // Moved out first, and building_ is already off, so components added by these hooks are created
  // at once and do not change the list being walked.
  const std::vector<Component*> created = std::move(buildCreated_);
  buildCreated_.clear();
  RunCreation(created);
  loading_ = false;
  if (!pendingScene_.empty() && !inFrame_) {
    // Taken out of pendingScene_ before the nested call, which tests it again at its own end.
    const std::string next = std::exchange(pendingScene_, {});
    LoadSceneNow(next);
  }
}

// ---------------------------------------------------------------- frame loop

void Engine::Step(double unscaledDt) {
  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDt);
  unscaledTime_ += unscaledDt;
  // A step of 0.02 at time scale 0.5 advances game time by 0.01. While a system holds game time it
  // advances by 0, though unscaled time goes on.
  deltaTime_ = GameTimeHeld() ? 0.0f : static_cast<float>(unscaledDt * timeScale_);
  time_ += static_cast<double>(deltaTime_);

  // Index loops over systems: a hook may create a system on first use, which appends to the list.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeginFrame();
  // Comes before the frame hooks, so a component has had OnStart before its first OnFrame.
  RunStarts();
  RunFixedSteps();
  RunFrameHooks();
  RunDelayedCalls();
  RunRoutines();
  // Placed after all the hook passes, so objects destroyed during them are still in memory until
  // here.
  FlushDestruction();
  // Cleared before the load, because LoadSceneNow follows up a scene requested by its own hooks
  // only outside a frame.
  inFrame_ = false;
  if (!pendingScene_.empty()) LoadSceneNow(std::exchange(pendingScene_, {}));
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->EndFrame();
}

// One system holding game time is enough to stop it.
bool Engine::GameTimeHeld() const {
  for (const auto& [type, system] : systems_)
    if (system->HoldsGameTime()) return true;
  return false;
}

void Engine::RunStarts() {
  // The size is read again each time, so a component first shown by another's OnStart is started
  // in this same pass.
  for (std::size_t i = 0; i < pendingStartObjects_.size(); ++i) {
    Component* c = ResolveComponent(pendingStartObjects_[i], pendingStartSlots_[i]);
    if (!c || c->dying_) continue;
    // Cleared even when the component is hidden by now, so its next show can queue it again.
    c->startQueued_ = false;
    if (c->started_ || !c->shown_) continue;
    c->started_ = true;
    c->OnStart();
    // wantsFrame_ begins true and the base OnFrame clears it, so a component that does not
    // override the hook joins the list for one call and is then dropped.
    if (c->wantsFrame_ && !c->onFrameList_) {
      c->onFrameList_ = true;
      frameList_.push_back(c);
    }
  }
  pendingStartObjects_.clear();
  pendingStartSlots_.clear();
}

// With a fixed step of 0.02, a frame of 0.05 gives two steps and leaves 0.01 for the next frame.
// The fixed step must be above zero for the loop to end.
void Engine::RunFixedSteps() {
  const float dt = config_.fixedDeltaTime;
  // Capped so that a long frame cannot call for a long run of catch-up steps: with a maximum of
  // 0.1, a frame of 1.0 adds 0.1.
  fixedAccumulator_ += std::min(deltaTime_, config_.maximumDeltaTime);
  // The tolerance lets a sum that rounding left just under a full step count as one; the remainder
  // may then be slightly negative.
  while (fixedAccumulator_ + kTimeEpsilon >= dt) {
    fixedAccumulator_ -= dt;
    inFixedStep_ = true;
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(dt);
    inFixedStep_ = false;
    ++fixedSteps_;
  }
}

void Engine::RunFrameHooks() {
  const std::size_t n = frameList_.size();
  bool dropped = false;
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    // Hidden components stay on the list and are skipped, so showing them again needs no new
    // entry.
    if (c->dying_ || !c->shown_) continue;
    c->OnFrame();
    // Only noted here; erasing inside the loop would shift the entries still to be visited.
    dropped |= !c->wantsFrame_;
  }
  if (dropped)
    std::erase_if(frameList_, [](Component* c) {
      if (c->wantsFrame_) return false;
      c->onFrameList_ = false;
      return true;
    });
}

void Engine::ScheduleCall(Component& owner, std::uint64_t key, void (*thunk)(Component&, const void*),
                          const void* method, std::size_t size, float seconds) {
  // Due in scaled time, so the call waits while game time is held.
  DelayedCall call{time_ + static_cast<double>(seconds),
                   callSeq_++,
                   owner.objectRef(),
                   owner.slot_,
                   key,
                   thunk,
                   {},
                   false};
  if (size > sizeof call.method) {  // Component::Invoke asserts this at compile time
    std::fprintf(stderr, "fatal: a delayed call's method pointer of %zu bytes does not fit\n", size);
    std::abort();
  }
  // The bytes are copied because `method` points at Invoke's own parameter, which is gone when
  // that call returns.
  std::memcpy(call.method, method, size);
  calls_.push_back(call);
  // std::greater turns the heap round, so the call that is due first is at the front.
  std::push_heap(calls_.begin(), calls_.end(), std::greater<>());
}

// Only marks the calls, as erasing from the middle would break the heap order. RunDelayedCalls
// discards them when they reach the front.
void Engine::CancelCalls(const Component& owner, std::uint64_t key, bool all) {
  for (DelayedCall& c : calls_)
    if (c.slot == owner.slot_ && c.owner == owner.objectRef() && (all || c.key == key)) c.cancelled = true;
}

// Cancelled calls can still be in the heap, so they have to be passed over.
bool Engine::HasCall(const Component& owner, std::uint64_t key) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return !c.cancelled && c.key == key && c.slot == owner.slot_ && c.owner == owner.objectRef();
  });
}

// Takes the earliest match: with calls due at 2.5 and 4.0 and the time at 2.0 the answer is 0.5.
// An overdue call gives 0, which keeps -1 for "none".
float Engine::CallRemaining(const Component& owner, std::uint64_t key) const {
  double earliest = -1;
  for (const DelayedCall& c : calls_)
    if (!c.cancelled && c.key == key && c.slot == owner.slot_ && c.owner == owner.objectRef() &&
        (earliest < 0 || c.due < earliest))
      earliest = c.due;
  if (earliest < 0) return -1;
  return static_cast<float>(std::max(0.0, earliest - time_));
}

void Engine::RaiseApplicationPause(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnAppPaused(paused); });
}

void Engine::RaiseApplicationQuit() {
  ForEachLiveComponent([](Component& c) { c.OnAppQuit(); });
}

void Engine::ForEachLiveComponent(const std::function<void(Component&)>& visit) {
  // Collected first: a hook may create or destroy objects.
  std::vector<std::pair<ObjectRef, std::uint32_t>> found;
  ForEachObject([&](SceneObject& o) {
    // Hidden components are still collected; templates and components not yet created or already
    // dying are left out.
    if (o.isTemplate()) return;
    for (std::uint32_t i = 0; i < o.components_.size(); ++i)
      if (const Component* c = o.components_[i].get(); c && c->created_ && !c->dying_)
        found.emplace_back(o.ref(), i);
  });
  for (const auto& [ref, slot] : found)
    if (SceneObject* o = ref.get())
      if (Component* c = o->ComponentAt(slot); c && !c->dying_) visit(*c);
}

// Runs the calls due by now in heap order, then queues the delayed destructions that are due, so a
// call due in the same frame still reaches its object.
void Engine::RunDelayedCalls() {
  // Calls scheduled while these run wait for the next frame, even with no delay.
  const std::uint64_t firstNew = callSeq_;
  while (!calls_.empty() && calls_.front().due <= time_ + kTimeEpsilon && calls_.front().seq < firstNew) {
    std::pop_heap(calls_.begin(), calls_.end(), std::greater<>());
    // Copied and taken off the heap before it runs, because the called method may schedule more
    // calls and change calls_.
    const DelayedCall call = calls_.back();
    calls_.pop_back();
    if (call.cancelled) continue;
    // The owner is looked up only now; if it has gone or is dying, the call is dropped.
    if (Component* c = ResolveComponent(call.owner, call.slot); c && !c->dying_) call.thunk(*c, call.method);
  }
  while (!delayedDestroys_.empty() && delayedDestroys_.top().due <= time_ + kTimeEpsilon) {
    const ObjectRef target = delayedDestroys_.top().target;
    delayedDestroys_.pop();
    Destroy(target.get());
  }
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  // From here this function owns the coroutine: it must either destroy it or hand it to routines_.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object_->activeInHierarchy_ || !owner.enabled_ || owner.dying_) {
    Log::Error("Routine not started: object '" + owner.object_->name() + "' is hidden");
    h.destroy();
    return {};
  }
  const std::uint64_t id = ++routineSeq_;
  // Listed before the first step, so a routine that hides its own component or stops itself during
  // that step finds its entry.
  routines_.push_back({id, owner.objectRef(), owner.slot_, h});
  h.resume();  // the first step runs inside the starting call
  // Searched by id, since the first step may have started other routines and moved the entries.
  if (h.done())
    for (RoutineEntry& r : routines_)
      if (r.id == id) r.stopped = true;
  return {id};
}

// Only marks the entry. The routine may be the one running now, and a coroutine must not be
// destroyed while it runs; RunRoutines does that later.
void Engine::StopRoutine(RoutineHandle handle) {
  for (RoutineEntry& r : routines_)
    if (r.id == handle.id) r.stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (RoutineEntry& r : routines_)
    if (r.slot == owner.slot_ && r.owner == owner.objectRef()) r.stopped = true;
}

void Engine::RunRoutines() {
  // Routines started during this pass have already taken their first step and wait for the next
  // pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    Routine::Handle h =
        routines_[i].handle;  // not const: older coroutine libraries resume only non-const handles
    const RoutineWait& w = h.promise().wait;
    if (frameCount_ <= w.afterFrame) continue;
    // Measured in scaled time, so timed waits stand still while game time is held.
    if (w.kind == RoutineWait::Kind::Seconds && time_ + kTimeEpsilon < w.until) continue;
    h.resume();  // may start routines: entries are re-read by index
    if (h.done()) routines_[i].stopped = true;
  }
  std::erase_if(routines_, [](RoutineEntry& r) {
    if (!r.stopped) return false;
    // The list owns the coroutine, so it is destroyed exactly when its entry is removed.
    r.handle.destroy();
    return true;
  });
}

// ---------------------------------------------------------------- destruction

void Engine::DestroyNow(SceneObject& object) {
  // The tree is gathered first, so the hooks below run over a fixed list.
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
    tree.push_back(&o);
    for (const ObjectRef& c : o.children_)
      if (SceneObject* k = c.get()) collect(*k);
  };
  collect(object);
  for (SceneObject* o : tree) {
    // Marks the children too, so a later Destroy on one of them does nothing.
    o->destroyPending_ = true;
    for (auto& c : o->components_)
      if (c && c->shown_) ComponentShownChanged(*c, false);
  }
  // Starts after the whole tree has been hidden, so every OnHide in it comes before the first
  // OnDestroyed.
  for (SceneObject* o : tree)
    for (auto& c : o->components_)
      if (c && !c->dying_) {
        // Set before the hook, so the component is not destroyed a second time and can start no
        // routine from OnDestroyed.
        c->dying_ = true;
        StopRoutines(*c);
        if (c->created_) c->OnDestroyed();
      }
  // Only the top object is detached; links inside the tree stay, and FlushDestruction follows them
  // to collect what to free.
  RemoveFromParent(object);
}

void Engine::FreeObject(SceneObject& object) {
  const ObjectId id = object.id_;
  Slot& slot = slots_[id.index];
  slot.object.reset();
  // Skips 0 when the counter wraps, so no slot is given generation 0 here.
  if (++slot.generation == 0) slot.generation = 1;
  // Offered for reuse only after the object is gone and the generation has moved on.
  freeSlots_.push_back(id.index);
  --liveObjects_;
}

void Engine::FlushDestruction() {
  std::vector<SceneObject*> dead;
  bool removedComponents = false;
  // Repeats because OnHide and OnDestroyed may queue more. Each queue is swapped out before it is
  // walked, so such additions go into a fresh list.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    for (const ObjectRef& r : std::exchange(pendingDestroy_, {})) {
      SceneObject* o = r.get();
      // An object can be queued and also lie under one already destroyed: if a parent goes first,
      // its child is in `dead` by the time its own entry comes up.
      if (!o || std::find(dead.begin(), dead.end(), o) != dead.end()) continue;
      DestroyNow(*o);
      std::function<void(SceneObject&)> collect = [&](SceneObject& x) {
        dead.push_back(&x);
        for (const ObjectRef& c : x.children_)
          if (SceneObject* k = c.get()) collect(*k);
      };
      collect(*o);
    }
    for (auto [ref, slot] : std::exchange(pendingComponentDestroy_, {})) {
      Component* c = ResolveComponent(ref, slot);
      if (!c || c->dying_) continue;
      if (c->shown_) ComponentShownChanged(*c, false);
      c->dying_ = true;
      StopRoutines(*c);
      if (c->created_) c->OnDestroyed();
      removedComponents = true;
    }
  }
  if (dead.empty() && !removedComponents) return;
  // The frame list holds raw pointers, so dying components must leave it before their memory is
  // freed.
  std::erase_if(frameList_, [](Component* c) { return c->dying_; });
  // Freed components leave a null in their slot, which keeps the indices of the others unchanged.
  if (removedComponents)
    for (Slot& s : slots_)
      if (s.object)
        for (auto& c : s.object->components_)
          if (c && c->dying_) c.reset();
  // Freed only after all the hooks of the batch, so those could still resolve any object in it.
  for (SceneObject* o : dead) FreeObject(*o);
}

// Takes the surviving objects as well as the scene's. Time, the frame count and the registered
// scenes are kept.
void Engine::Clear() {
  for (int scene : {1, 0})
    for (const ObjectRef& r : std::vector<ObjectRef>(roots_[scene])) Destroy(r.get());
  FlushDestruction();
  for (RoutineEntry& r : routines_) r.handle.destroy();
  routines_.clear();
  calls_.clear();
  delayedDestroys_ = {};
  pendingStartObjects_.clear();
  pendingStartSlots_.clear();
  frameList_.clear();
  // Systems are told last, once the objects, calls and routines are gone.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnClear();
  sceneName_.clear();
}

}  // namespace zv
