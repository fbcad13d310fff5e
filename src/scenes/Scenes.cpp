// Registration of the game's scenes.
#include "scenes/Scenes.h"

#include "platform/engine/Engine.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainGameScene.h"

namespace zv {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene(kStartScene, &BuildLoadingScene);
  engine.RegisterScene(kMainGameScene, &BuildMainGameScene);
}

}  // namespace zv
