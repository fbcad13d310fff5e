// The app's command table: the engine's generic commands, then each game module's.
#include "app/commands/Commands.h"

#include "app/commands/AdsCommands.h"
#include "app/commands/ServicesCommands.h"
#include "app/commands/StorageCommands.h"
#include "app/commands/MergeCommands.h"
#include "app/commands/PresentCommands.h"
#include "app/commands/ScreenCommands.h"
#include "platform/headless/EngineCommands.h"

namespace zv {

// The engine's commands go in first. RegisterScreenCommands extends `scene`, a command it does not
// add itself.
void RegisterDriverCommands(CommandRegistry& registry) {
  RegisterEngineCommands(registry);
  RegisterMergeCommands(registry);
  RegisterPresentCommands(registry);
  RegisterScreenCommands(registry);
  RegisterServicesCommands(registry);
  RegisterAdsCommands(registry);
  RegisterStorageCommands(registry);
}

// Each call builds a separate registry with handlers of its own, including a new AdWorld, so ad
// settings made through one registry do not show in another.
CommandRegistry AppCommands() {
  CommandRegistry registry;
  RegisterDriverCommands(registry);
  return registry;
}

}  // namespace zv
