/*
 * Reaches the application facts through the newest live engine.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Engine.h"

namespace zv {
Application& Application::Current() { return Engine::Current().application(); }
}  // namespace zv
