// Every driver command the app offers, gathered in one place. A module with commands adds its
// Register...Commands(CommandRegistry&) call to RegisterDriverCommands in Commands.cpp.
#pragma once
#include "platform/host/CommandRegistry.h"

namespace zv {

void RegisterDriverCommands(CommandRegistry& registry);
// A registry holding every command the app offers.
CommandRegistry AppCommands();

}  // namespace zv
