#include "ui/PanelAnalytics.h"

namespace zv {

// The analytics component is not part of the build yet; once it is, this forwards to
// HandleFireBase::Instance->LogEventWithString when the instance exists.
void LogPanelEvent(std::string_view /*eventName*/) {}

}  // namespace zv
