/*
 * Compares the screen's safe area with the last one seen on each frame and raises the shared event
 * when they differ.
 */
#include "ui/SafeArea.h"

#include "platform/present/Screen.h"

namespace zv {

SafeAreaEvent::Token SafeAreaEvent::Subscribe(SafeAreaChanged handler) {
  handlers_.emplace_back(next_, std::move(handler));
  // Tokens count up and are not reused, so a stale one cannot remove another subscriber's handler.
  return next_++;
}

void SafeAreaEvent::Unsubscribe(Token token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void SafeAreaEvent::Raise(const Rect& safeArea) const {
  // The loop runs over a copy, because a handler that subscribes or unsubscribes would otherwise
  // invalidate the iteration.
  const auto handlers = handlers_;
  for (const auto& [token, handler] : handlers) handler(safeArea);
}

// The starting area raises no event, so subscribers that need it must read it themselves.
void SafeArea::OnCreate() { _safeArea = Screen::Current().safeArea(); }

void SafeArea::OnFrame() {
  const Rect now = Screen::Current().safeArea();
  if (now == _safeArea) return;
  _safeArea = now;
  if (!OnSafeAreaChanged.empty()) OnSafeAreaChanged.Raise(now);
}

}  // namespace zv
