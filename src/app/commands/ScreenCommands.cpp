// Panels are found by their objects' names, so a panel built by another module (the result
// rank list) is reported as soon as its scene has it, without this file knowing its class.
#include "app/commands/ScreenCommands.h"

#include <array>
#include <optional>
#include <string_view>

#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/present/Camera.h"
#include "platform/services/AtomicFile.h"
#include "scenes/FieldLayout.h"
#include "storage/GameData.h"
#include "ui/Panels.h"
#include "ui/RootManager.h"

namespace zv {
namespace {

void Panels(const CommandArgs&, CommandAnswer& answer, DriverHost& host) {
  std::array<const SceneObject*, kPanels.size()> found{};
  host.engine().ForEachObject([&](SceneObject& o) {
    if (o.isTemplate()) return;
    for (std::size_t i = 0; i < kPanels.size(); ++i)
      if (!found[i] && o.name() == kPanels[i].name) found[i] = &o;
  });
  for (std::size_t i = 0; i < kPanels.size(); ++i)
    if (found[i]) answer[std::string(kPanels[i].name)] = found[i]->activeInHierarchy();
}

void Flags(const CommandArgs&, CommandAnswer& answer, DriverHost&) {
  const RootManager* root = RootManager::Instance.get();
  if (root) {
    answer["isShowAds"] = root->isShowAds;
    answer["isCapInter"] = root->isCapInter;
    answer["isShowAoA"] = root->isShowAoA;
    answer["isTestNotifile"] = root->isTestNotifile;
    answer["version"] = root->version;
    answer["InNewVersion"] = root->InNewVersion;
  } else {
    for (const char* f :
         {"isShowAds", "isCapInter", "isShowAoA", "isTestNotifile", "version", "InNewVersion"})
      answer[f] = nullptr;
  }
  answer["TimeInterAds"] = GameData::TimeInterAds();
  const std::optional<bool> persisted = AtomicFile::StoragePersisted();
  answer["storagePersisted"] = persisted ? CommandAnswer(*persisted) : CommandAnswer(nullptr);
}

// `scene`'s `field`: where the main camera draws the field (between the walls, floor to lose
// line) in the play scene; null in a scene without a game.
void FieldOnScreen(const CommandArgs&, CommandAnswer& answer, DriverHost& host) {
  const Camera* camera = Camera::Main();
  if (!camera || !host.engine().FindFirst<GameController>()) {
    answer["field"] = nullptr;
    return;
  }
  const Vec3 a = camera->WorldToScreenPoint({-field::kHalfWidth, -field::kCameraSize, 0});
  const Vec3 b = camera->WorldToScreenPoint({field::kHalfWidth, field::kLoseLineY, 0});
  answer["field"] = {AnswerNumber(a.x), AnswerNumber(a.y), AnswerNumber(b.x - a.x), AnswerNumber(b.y - a.y)};
}

}  // namespace

void RegisterScreenCommands(CommandRegistry& registry) {
  registry.Add("panels", &Panels);
  registry.Add("flags", &Flags);
  registry.Extend("scene", &FieldOnScreen);
}

}  // namespace zv
