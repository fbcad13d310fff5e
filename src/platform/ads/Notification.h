// A notification the ad services (and the app's lifecycle) raise: an ordered list of listeners,
// each optionally bound to the component that subscribed, so a destroyed component is never
// called. Safe to use from any thread; listeners run on the thread that invokes it, outside
// the lock, so a listener may subscribe or unsubscribe listeners of the same notification.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace zv {

using ListenerId = std::uint64_t;

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  // A listener that lives until Remove or Clear.
  ListenerId Add(Handler handler) { return Insert(false, {}, 0, std::move(handler)); }
  // A listener that is also dropped once `owner` has been destroyed by the engine.
  ListenerId Add(const Component& owner, Handler handler) {
    return Insert(true, owner.objectRef(), owner.slotIndex(), std::move(handler));
  }
  // A member function of a component: `sdk.banner.loaded.Add(*this, &AdsManager::OnBannerAdLoadedEvent)`.
  template <class T>
  requires std::is_base_of_v<Component, T> ListenerId Add(T& owner, void (T::*method)(Args...)) {
    Ref<T> self(&owner);
    return Add(owner, [self, method](Args... args) {
      if (T* t = self.get()) (t->*method)(args...);
    });
  }

  void Remove(ListenerId id) {
    std::lock_guard lock(mutex_);
    for (auto& l : listeners_)
      if (l->id == id) l->live = false;
    Prune();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    for (auto& l : listeners_) l->live = false;
    listeners_.clear();
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l->live.load(); }));
  }

  // Calls every live listener in subscription order. Owner handles are resolved here, so a
  // notification raised off the main thread must be raised while the main thread waits
  // (as the second network's worker does).
  void Invoke(Args... args) const {
    std::vector<std::shared_ptr<Listener>> now;
    {
      std::lock_guard lock(mutex_);
      now = listeners_;
    }
    bool dropped = false;
    for (const auto& l : now) {
      if (!l->live) continue;
      if (l->owned && !ResolveComponent(l->object, l->slot)) {
        l->live = false;
        dropped = true;
        continue;
      }
      l->handler(args...);
    }
    if (dropped) {
      std::lock_guard lock(mutex_);
      Prune();
    }
  }

 private:
  struct Listener {
    ListenerId id;
    bool owned;
    ObjectRef object;
    std::uint32_t slot;
    Handler handler;
    std::atomic<bool> live{true};
  };

  ListenerId Insert(bool owned, ObjectRef object, std::uint32_t slot, Handler handler) {
    std::lock_guard lock(mutex_);
    auto l = std::make_shared<Listener>();
    l->id = ++next_;
    l->owned = owned;
    l->object = object;
    l->slot = slot;
    l->handler = std::move(handler);
    listeners_.push_back(std::move(l));
    return next_;
  }
  void Prune() const {
    std::erase_if(listeners_, [](const auto& l) { return !l->live; });
  }

  mutable std::mutex mutex_;
  mutable std::vector<std::shared_ptr<Listener>> listeners_;
  ListenerId next_ = 0;
};

}  // namespace zv
