// The attribution SDK's script component: it starts the SDK when it starts, and carries the
// game's funnel events as static methods that anyone may call on the main thread, whether
// or not the component exists (the SDK keeps events sent before its start).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace zv {

class AppsFlyerObjectScript : public Component {
 public:
  // ---- scene values: the account's developer key (never logged) and the SDK's debug switch ----
  std::string devKey;
  bool isDebug = false;

  // Starts the attribution SDK.
  void OnStart() override;

  // Each sends one in-app event with the map {"af_level": str}.
  static void AppsFlyer_InTersEvent_LogicGame(std::string_view str);  // "af_inters_logicgame"
  static void AppsFlyer_InTersEvent_Success(std::string_view str);    // "af_inters_successfullyloaded"
  static void AppsFlyer_InTersEvent_Display(std::string_view str);    // "af_inters_displayed"
  static void AppsFlyer_RewardEvent_LogicGame(std::string_view str);  // "af_rewarded_logicgame"
  static void AppsFlyer_RewardEvent_Success(std::string_view str);    // "af_rewarded_successfullyloaded"
  static void AppsFlyer_RewardEvent_Display(std::string_view str);    // "af_rewarded_displayed"
  // "af_level_achieved" with the level as decimal text.
  static void AppsFlyer_Level_Finish(std::int32_t Level);

 private:
  static void SendLevelEvent(std::string_view eventName, std::string_view level);
};

}  // namespace zv
