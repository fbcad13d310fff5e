// The in-game menu row over the play field: each of its four buttons plays the tap sound
// and opens its panel (settings, tutorial, next-ball offer, shake offer). The opened panel
// stops the dropper itself.
#pragma once
#include "platform/engine/Engine.h"

namespace zv {

class PanelGameplay : public Component {
 public:
  // ---- scene values: the panels the buttons open ----
  ObjectRef panelSetting;
  ObjectRef panelTutorial;
  ObjectRef panelConfirm;  // the shake offer
  ObjectRef panelGemNext;  // the next-ball offer

  void BtnSetting() { Open(panelSetting); }
  void BtnTutorial() { Open(panelTutorial); }
  void BtnGemNext() { Open(panelGemNext); }
  void BtnRung() { Open(panelConfirm); }

 private:
  static void Open(const ObjectRef& panel);
};

}  // namespace zv
