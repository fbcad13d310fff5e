// The rank popup trigger's handlers.
#include "rank/Demo_Custom.h"

#include "platform/engine/Log.h"
#include "rank/Leaderboard_Custom.h"

namespace zv {

// The service is looked up at each click rather than stored, so the handler follows whichever
// instance is registered then.
void Demo_Custom::OnClickShow() {
  if (Leaderboard_Custom* service = Leaderboard_Custom::Instance.get())
    service->Show([] { Log::Info("Rank popup animation is finished!"); });
}

void Demo_Custom::OnClickHide() {
  if (Leaderboard_Custom* service = Leaderboard_Custom::Instance.get())
    service->Hide([] { Log::Info("Rank is hidden"); });
}

// Changes the stored rank only; a popup already on screen keeps its numbers.
void Demo_Custom::OnClickReset() {
  if (Leaderboard_Custom* service = Leaderboard_Custom::Instance.get()) service->Reset();
}

}  // namespace zv
