// The one place the panels log their analytics events: through the app-wide analytics
// component when it exists, else not at all (a missing component is never an error).
#pragma once
#include <string_view>

namespace zv {

// Logs `eventName` with no parameters. Main thread.
void LogPanelEvent(std::string_view eventName);

}  // namespace zv
