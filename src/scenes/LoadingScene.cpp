// The loading scene. For now a single empty root, until the loading screen is built.
#include "scenes/LoadingScene.h"

#include "platform/engine/Engine.h"

namespace zv {

void BuildLoadingScene(Engine& engine) {
  engine.CreateObject("Loading");
}

}  // namespace zv
