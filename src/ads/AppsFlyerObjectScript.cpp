// Funnel events go straight to the attribution seam; nothing here keeps state.
#include "ads/AppsFlyerObjectScript.h"

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace zv {

void AppsFlyerObjectScript::OnStart() { engine().System<Services>().attribution().Start(devKey, isDebug); }

// Uses the current engine, not a component's, because the static senders may run with no component
// around. Both views are only borrowed, so the level is copied into a string of its own for the
// map.
void AppsFlyerObjectScript::SendLevelEvent(std::string_view eventName, std::string_view level) {
  Engine::Current().System<Services>().attribution().SendEvent(eventName, {{"af_level", std::string(level)}});
}

// The event names are keys on the attribution service's side: a changed spelling would be counted
// there as a different event.
void AppsFlyerObjectScript::AppsFlyer_InTersEvent_LogicGame(std::string_view str) {
  SendLevelEvent("af_inters_logicgame", str);
}
void AppsFlyerObjectScript::AppsFlyer_InTersEvent_Success(std::string_view str) {
  SendLevelEvent("af_inters_successfullyloaded", str);
}
void AppsFlyerObjectScript::AppsFlyer_InTersEvent_Display(std::string_view str) {
  SendLevelEvent("af_inters_displayed", str);
}
void AppsFlyerObjectScript::AppsFlyer_RewardEvent_LogicGame(std::string_view str) {
  SendLevelEvent("af_rewarded_logicgame", str);
}
void AppsFlyerObjectScript::AppsFlyer_RewardEvent_Success(std::string_view str) {
  SendLevelEvent("af_rewarded_successfullyloaded", str);
}
void AppsFlyerObjectScript::AppsFlyer_RewardEvent_Display(std::string_view str) {
  SendLevelEvent("af_rewarded_displayed", str);
}
// Level 12 goes out as {"af_level": "12"}, text like the other events' values.
void AppsFlyerObjectScript::AppsFlyer_Level_Finish(std::int32_t Level) {
  SendLevelEvent("af_level_achieved", std::to_string(Level));
}

}  // namespace zv
