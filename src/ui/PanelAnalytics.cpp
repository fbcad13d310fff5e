/*
 * Forwards an event name to the analytics instance, or drops it when there is none.
 */
#include "ui/PanelAnalytics.h"

#include "services/HandleFireBase.h"

namespace zv {

void LogPanelEvent(std::string_view eventName) {
  if (HandleFireBase* analytics = HandleFireBase::Instance.get()) analytics->LogEventWithString(eventName);
}

}  // namespace zv
