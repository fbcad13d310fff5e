// Watches the screen's safe area (the part no notch, corner or system bar covers) and
// announces each change, on the frame after it happens, to every subscriber of the one
// event all instances share. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/present/Rect.h"

namespace zv {

// Takes the new safe area, in screen pixels (origin bottom-left).
using SafeAreaChanged = std::function<void(const Rect&)>;

// A list of SafeAreaChanged handlers, raised in subscription order.
class SafeAreaEvent {
 public:
  using Token = std::uint64_t;
  // Returns the token Unsubscribe takes.
  Token Subscribe(SafeAreaChanged handler);
  void Unsubscribe(Token token);
  // Calls every handler; one that (un)subscribes meanwhile takes effect from the next raise.
  void Raise(const Rect& safeArea) const;
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<std::pair<Token, SafeAreaChanged>> handlers_;
  Token next_ = 1;
};

class SafeArea : public Component {
 public:
  static inline SafeAreaEvent OnSafeAreaChanged;

  Rect _safeArea;  // the last safe area seen, screen pixels

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace zv
