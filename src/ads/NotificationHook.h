// A notification hook wired in the scene: an ordered list of parameterless listeners that
// Invoke calls in turn. Unlike the SDK's notifications it is a plain scene value, copied with
// its component (a scene copy gets the same wiring). Main thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

class NotificationHook {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order added; listeners added meanwhile wait for the next call.
  void Invoke() const {
    const std::vector<std::function<void()>> now = listeners_;
    for (const auto& listener : now) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace zv
