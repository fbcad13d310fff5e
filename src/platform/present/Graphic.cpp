// Graphics take part in the interface's hit list while shown.
#include "platform/present/Graphic.h"

#include "platform/present/InterfaceSystem.h"

namespace zv {

void Graphic::OnShow() { InterfaceSystem::MarkChanged(); }
void Graphic::OnHide() { InterfaceSystem::MarkChanged(); }
// The flattened tree holds plain pointers to interface components: never past their end.
void Graphic::OnDestroyed() { InterfaceSystem::MarkChanged(); }

}  // namespace zv
