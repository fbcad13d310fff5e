// Every panel the play scene opens over the field, one row each, for what must know them all:
// the driver's "panels" command, the bot and the tests. Panels are found by their objects'
// names, so the result list (built by the rank board) is a row here without ui knowing its class.
#pragma once
#include <array>
#include <string_view>

namespace zv {

struct PanelRow {
  std::string_view name;    // the panel's object, a child of the play scene's canvas
  std::string_view ad;      // the ad shown while it is open: "MRec", or "Banner" beside the result list
  std::string_view exit;    // the button that closes it without a reward
  std::string_view reward;  // the button that takes its rewarded offer, or empty when it has none
  bool menu;                // opened from the in-game menu row, not by the run (a merge, a loss)
  bool rank;                // built by the rank board rather than ui (the result list)
};

// clang-format off
inline constexpr std::array<PanelRow, 8> kPanels{{
  // name,               ad,       exit,        reward,        menu,  rank
  {"PanelSetting",      "MRec",   "BtnExit",   "",            true,  false},
  {"PanelTutorial",     "MRec",   "BtnExit",   "",            true,  false},
  {"PanelLose",         "MRec",   "BtnReplay", "BtnContinue", false, false},
  {"PanelCongration",   "MRec",   "BtnExit",   "WatchAds",    false, false},
  {"PanelNewUnlock",    "MRec",   "BtnExit",   "",            false, false},
  {"PanelRewardConfim", "MRec",   "BtnCancel", "BtnConfirm",  true,  false},
  {"PanelGemNext",      "MRec",   "BtnCancel", "BtnConfirm",  true,  false},
  {"PaneLeaderBoard",   "Banner", "BtnNext",   "",            false, true},
}};
// clang-format on

}  // namespace zv
